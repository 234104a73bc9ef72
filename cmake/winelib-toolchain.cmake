# Winelib toolchain: Windows code compiled against Wine's headers into ELF .so modules.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER   /usr/lib/wine/winegcc)
set(CMAKE_CXX_COMPILER /usr/lib/wine/wineg++)
# winegcc -o foo writes a launcher script foo.exe and the module foo.exe.so.
set(CMAKE_EXECUTABLE_SUFFIX_C   ".exe.so")
set(CMAKE_EXECUTABLE_SUFFIX_CXX ".exe.so")
set(CMAKE_LIBRARY_ARCHITECTURE x86_64-linux-gnu)
# CMake's WIN32 stays false under Winelib: the build branches on WINELIB.
set(WINELIB TRUE)
# Executables are shared objects (.exe.so) too: everything is position-independent code.
set(CMAKE_C_FLAGS_INIT "-fPIC")
set(CMAKE_CXX_FLAGS_INIT "-fPIC")
