/*
 * Turns an identifier of a Help window text into the text itself, by passing a literal key to
 * translated(). The lookup is made anew on each call and nothing is kept here, so a caller picks
 * up another language by asking again.
 */
#include "present/help_texts.h"

#include "present/texts.h"

namespace sonicle2 {

// Every text of the list has a case here: the compiler warns of a missing one. Each is shown in
// the current language.
const char* helpText(HelpText which) {
    // A default label here would silence the compiler's warning about a missing case.
    switch (which) {
        case HelpText::ContentsTitle:
            return translated("Doppler effect - contents");
        case HelpText::AboutTitle:
            return translated("About");
        case HelpText::Freeware:
            return translated("Freeware");
        case HelpText::FreewareDescription:
            return translated("How the program is distributed");
        case HelpText::Physics:
            return translated("Physics");
        case HelpText::PhysicsDescription:
            return translated("The subject");
        // Both windows' tables have a ProgramTitle part, and this one entry serves them both.
        case HelpText::ProgramTitle:
            // Its own entry: drawn in a narrow box, where a language may need a shorter title
            // than the window's.
            return translated(NC_("About window", "Doppler effect"));
        case HelpText::ProgramTitleDescription:
            return translated("The program's title");
        case HelpText::PictureStripName:
            return translated("Picture strip");
        case HelpText::PictureStripDescription:
            return translated("A decorative picture");
        case HelpText::CreditLineDescription:
            return translated("The maker's credit line");
        // The OK button has the same kind in both tables, so the caller has to choose this
        // description or the next by the window.
        case HelpText::ContentsOkDescription:
            return translated("Closes the Contents window");
        case HelpText::AboutOkDescription:
            return translated("Closes the About window");
        case HelpText::AddressToolTip:
            return translated("Połącz się ze stroną internetową");
        // The space at the end is part of the text, since the address follows it directly.
        case HelpText::AddressNamePrefix:
            return translated("Home page: ");
        case HelpText::AddressDescription:
            return translated("The program's web address; a click opens it in the web browser");
        case HelpText::ContentsTextName:
            return translated("Contents");
        case HelpText::ContentsTextDescription:
            return translated(
                "An explanation of the Doppler effect and of the main window's controls");
        case HelpText::TermsName:
            return translated("Terms of use");
        case HelpText::TermsDescription:
            return translated("The author's credit and the terms on which the program may be used");
        // The adjacent literals join into a single key, so changing one word or line break makes a
        // new key that existing translations no longer match. A translation needs breaks of its
        // own to suit the box, 309 pixels wide.
        case HelpText::Terms:
            return translated(
                "sonicle2 - written by the sonicle2 developers.\n"
                "This program is freeware. You may copy it freely and use\n"
                "it in non-commercial products, on the condition that its\n"
                "author is credited. The program must not be resold. It is\n"
                "provided as is, and its authors accept no liability for\n"
                "any consequential, special, incidental or indirect\n"
                "damages of any kind that may arise from the performance\n"
                "or from the use of this program. The program has been\n"
                "written with great care, but nevertheless it is not\n"
                "warranted in any way to be entirely free of errors.");
    }
    // Reached only with a value outside the enum, such as a cast integer; the caller then gets an
    // empty text, not a null pointer.
    return "";
}

}  // namespace sonicle2
