# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix threads,
# so that std::thread and std::mutex work). KELDORAN_WINDOWS_DEPS names the
# folder where tools/windows-deps.sh installed SDL2 and ENet.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KELDORAN_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KELDORAN_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KELDORAN_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KELDORAN_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KELDORAN_MINGW} ${KELDORAN_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The variables survive into try_compile projects only when named here.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KELDORAN_WINDOWS_DEPS)
