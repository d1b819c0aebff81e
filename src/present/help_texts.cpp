#include "present/help_texts.h"

namespace sonicle2 {

// Every text of the list has a case here: the compiler warns of a missing one.
const char* helpText(HelpText which) {
    switch (which) {
        case HelpText::ContentsTitle:
            return "Doppler effect - contents";
        case HelpText::AboutTitle:
            return "About";
        case HelpText::Freeware:
            return "Freeware";
        case HelpText::FreewareDescription:
            return "How the program is distributed";
        case HelpText::Physics:
            return "Physics";
        case HelpText::PhysicsDescription:
            return "The subject";
        case HelpText::ProgramTitle:
            return "Doppler effect";
        case HelpText::ProgramTitleDescription:
            return "The program's title";
        case HelpText::PictureStripName:
            return "Picture strip";
        case HelpText::PictureStripDescription:
            return "A decorative picture";
        case HelpText::CreditLineDescription:
            return "The maker's credit line";
        case HelpText::ContentsOkDescription:
            return "Closes the Contents window";
        case HelpText::AboutOkDescription:
            return "Closes the About window";
        case HelpText::AddressToolTip:
            return "Połącz się ze stroną internetową";
        case HelpText::AddressNamePrefix:
            return "Home page: ";
        case HelpText::AddressDescription:
            return "The program's web address; a click opens it in the web browser";
        case HelpText::ContentsTextName:
            return "Contents";
        case HelpText::ContentsTextDescription:
            return "An explanation of the Doppler effect and of the main window's controls";
        case HelpText::TermsName:
            return "Terms of use";
        case HelpText::TermsDescription:
            return "The author's credit and the terms on which the program may be used";
        case HelpText::Terms:
            return "sonicle2 - written by the sonicle2 developers.\n"
                   "This program is freeware. You may copy it freely and use\n"
                   "it in non-commercial products, on the condition that its\n"
                   "author is credited. The program must not be resold. It is\n"
                   "provided as is, and its authors accept no liability for\n"
                   "any consequential, special, incidental or indirect\n"
                   "damages of any kind that may arise from the performance\n"
                   "or from the use of this program. The program has been\n"
                   "written with great care, but nevertheless it is not\n"
                   "warranted in any way to be entirely free of errors.";
    }
    return "";
}

}  // namespace sonicle2
