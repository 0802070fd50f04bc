# Builds for 64-bit Windows with Debian's MinGW-w64, against the Qt that
# tools/setup-windows-qt builds (and with which that script builds Qt itself):
#
#     qt=$(tools/setup-windows-qt)
#     cmake -S . -B build-windows -G Ninja \
#           -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_PREFIX_PATH="$qt"
#
# ctest then runs the test programs under Wine.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The posix thread model: GCC 12's win32 one has no std::thread, std::mutex
# or std::future, which Qt 6 needs.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries, headers and packages come from the MinGW sysroot and the
# Windows Qt alone, never from the host; programs (the compilers, Wine) from
# the host. The Qt prefix is a root too, or ONLY would look for it under the
# sysroot: a prefix that lies in a root is searched as it is.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config knows only the host's .pc files (xcb, fontconfig), none for
# Windows: it is sent to a folder of the sysroot that holds none, so that
# pkg_check_modules() finds nothing. (Keeping CMake from finding pkg-config
# at all would break the find modules of Qt's own build, which call
# pkg_check_modules() unguarded.)
set(ENV{PKG_CONFIG_LIBDIR} /usr/x86_64-w64-mingw32/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# moc, uic and rcc are the host's: the Windows Qt has none of its own, and
# they must be of its very version (Debian's qt6-base-dev-tools).
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# The Windows Qt has no zstd (Debian has none for MinGW), so the host's rcc
# must not compress with it: qt_add_resources() tells it so by itself,
# AUTORCC does not.
set(CMAKE_AUTORCC_OPTIONS --no-zstd)

# Programs built here run under Wine, through a script written into the
# build folder: ctest's tests and the custom commands that run a built
# program. Their DLLs, Qt's and the MinGW runtime (which
# tools/setup-windows-qt puts beside Qt's), are in the Qt prefix's bin/.
set(windows_dll_dir "")
foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
    if(EXISTS "${prefix}/bin/Qt6Core.dll")
        set(windows_dll_dir "${prefix}/bin")
        break()
    endif()
endforeach()
# The stack protector's checks, libssp, stay beside the compiler's own files.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libssp-0.dll
    OUTPUT_VARIABLE ssp_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(compiler_dll_dir "${ssp_dll}" DIRECTORY)
# Wine's PATH takes Windows names, separated by semicolons.
set(wine_path "Z:${windows_dll_dir};Z:${compiler_dll_dir}")
string(REPLACE "/" "\\" wine_path "${wine_path}")
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/wine-run" @ONLY CONTENT [[
#!/bin/sh
# Runs a Windows program under Wine: wine-run PROGRAM.exe [ARGUMENT]...
export WINEPATH='@wine_path@'
# Wine's fixme lines would bury the program's own output; its errors (a DLL
# not found) stay.
export WINEDEBUG=${WINEDEBUG:-fixme-all}
# With no console window, which a program under Wine whose output goes to
# a pipe (ctest) has not, Qt sends its messages and QtTest's report to the
# debugger instead of stderr and stdout.
export QT_FORCE_STDERR_LOGGING=${QT_FORCE_STDERR_LOGGING:-1}
# Wine hands a Windows program none of the host's QT_* variables (they are
# the host Qt's) but passes WINEQT_* on as QT_*: renamed, the QT_* variables
# that a test sets (QT_QPA_PLATFORM=offscreen) reach it.
for name in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
    export "WINE$name=$(printenv "$name")"
done
# wine64 itself: Debian's wine script warns of a missing wine32 at every start.
export WINELOADER=/usr/lib/wine/wine64
exec "$WINELOADER" "$@"
]])
set(CMAKE_CROSSCOMPILING_EMULATOR /bin/sh "${CMAKE_BINARY_DIR}/wine-run")
