# The reliability benches' programs: the bitmap loader's fuzzer and its seed
# files (SORTIVA_FUZZ, with clang: bench/fuzz), and the object census that
# the long run loads into the program (SORTIVA_BENCH: bench/soak).

set(reliability_dir ${CMAKE_CURRENT_LIST_DIR})

# The decoder under libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer;
# any report ends the run. Qt itself is not instrumented.
if(SORTIVA_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "SORTIVA_FUZZ needs clang for libFuzzer: configure with the fuzz preset")
    endif()
    set(fuzz_sanitizers -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    # The decoder's library is built for the fuzzer alone in this build: its
    # code is instrumented for coverage too.
    target_compile_options(sortiva_bitmap PRIVATE -fsanitize=fuzzer-no-link,address,undefined
        -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_executable(fuzz_loader ${reliability_dir}/fuzz_loader.cpp)
    target_compile_options(fuzz_loader PRIVATE ${fuzz_sanitizers})
    target_link_options(fuzz_loader PRIVATE ${fuzz_sanitizers})
    target_link_libraries(fuzz_loader PRIVATE sortiva_bitmap)

    add_executable(make_corpus ${reliability_dir}/make_corpus.cpp)
    target_link_libraries(make_corpus PRIVATE Qt6::Gui)
endif()

# The live-object count of a running program.
if(SORTIVA_BENCH)
    add_library(qobject_census SHARED ${reliability_dir}/qobject_census.cpp)
    target_link_libraries(qobject_census PRIVATE Qt6::Core)
endif()
