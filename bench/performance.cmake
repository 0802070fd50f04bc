# The performance benchmark's own programs, built only with -DSORTIVA_BENCH=ON
# (bench/run does): a bare Qt window to measure the program against, the
# in-process probes, and a watcher that times a window's first paint on the X
# server. The fuzzer and the object census are in reliability.cmake.

set(perf_dir ${CMAKE_CURRENT_LIST_DIR})

add_library(sortiva_bench_baseline STATIC ${perf_dir}/BaselineWindow.cpp ${perf_dir}/BaselineWindow.h)
target_link_libraries(sortiva_bench_baseline PUBLIC sortiva_platform)

add_executable(sortiva_baseline ${perf_dir}/baseline.cpp)
target_link_libraries(sortiva_baseline PRIVATE sortiva_bench_baseline)

add_executable(repaint_probe ${perf_dir}/repaint_probe.cpp ${perf_dir}/ProbeSupport.h)
target_link_libraries(repaint_probe PRIVATE sortiva_screens sortiva_bench_baseline)

add_executable(screens_probe ${perf_dir}/screens_probe.cpp ${perf_dir}/ProbeSupport.h)
target_link_libraries(screens_probe PRIVATE sortiva_screens sortiva_bench_baseline)

add_executable(loader_probe ${perf_dir}/loader_probe.cpp ${perf_dir}/ProbeSupport.h)
target_link_libraries(loader_probe PRIVATE sortiva_bitmap)

find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
add_executable(first_paint ${perf_dir}/first_paint.cpp)
target_link_libraries(first_paint PRIVATE PkgConfig::XCB)

pkg_check_modules(XCB_DAMAGE REQUIRED IMPORTED_TARGET xcb-damage)
add_executable(damage_probe ${perf_dir}/damage_probe.cpp)
target_link_libraries(damage_probe PRIVATE PkgConfig::XCB PkgConfig::XCB_DAMAGE)

add_executable(wake_floor ${perf_dir}/wake_floor.cpp ${perf_dir}/ProbeSupport.h)
target_link_libraries(wake_floor PRIVATE sortiva_platform)

add_executable(caption_floor ${perf_dir}/caption_floor.cpp ${perf_dir}/ProbeSupport.h)
target_link_libraries(caption_floor PRIVATE sortiva_bench_baseline sortiva_widgets)
