// Libraries that look more or less like the tools module, for the loader's tests: built with
// FAKE_VERSION, one that carries that version and whose factory gives nothing; without, a library
// that is not the module at all.
#ifdef FAKE_VERSION
extern "C" __attribute__((visibility("default"))) const char sonicle2ToolsModuleVersion[] =
    FAKE_VERSION;
extern "C" __attribute__((visibility("default"))) void* sonicle2CreateToolsModule() {
    return nullptr;
}
#else
extern "C" __attribute__((visibility("default"))) int sonicle2SomethingElse() {
    return 1;
}
#endif
