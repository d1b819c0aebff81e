# WebAssembly with Debian's emscripten, for the page: a module that a browser instantiates.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
