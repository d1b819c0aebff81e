// The texts of the two Help windows, Contents and About, for every front end: the titles, the
// fixed texts, the About window's terms, and what a screen reader says of each part. The
// Contents window's document is in contents_document.h; the address and the credit line are
// build settings.
#pragma once

namespace sonicle2 {

enum class HelpText {
    ContentsTitle,
    AboutTitle,
    Freeware,
    FreewareDescription,
    Physics,
    PhysicsDescription,
    ProgramTitle,
    ProgramTitleDescription,
    PictureStripName,
    PictureStripDescription,
    CreditLineDescription,
    ContentsOkDescription,
    AboutOkDescription,
    AddressToolTip,
    AddressNamePrefix,  // followed by the address shown
    AddressDescription,
    ContentsTextName,
    ContentsTextDescription,
    TermsName,
    TermsDescription,
    Terms,  // the author's credit, then the terms of use, broken by hand ('\n') to fit the box
};

// UTF-8, NUL-terminated, static.
const char* helpText(HelpText which);

}  // namespace sonicle2
