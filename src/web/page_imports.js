// The module's one import, declared for the linker: the page's script answers it with its own
// number formatter (web/src/engine.js), the one place the user's language writes a number.
mergeInto(LibraryManager.library, {
  sonicle2_format_fixed: function () {
    return 0;
  },
});
