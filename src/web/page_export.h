// How a function of the module is made one the page's script can call: C linkage, kept by the
// linker and exported from the WebAssembly module under its own name.
#pragma once

#define PAGE_EXPORT extern "C" __attribute__((used, visibility("default")))
