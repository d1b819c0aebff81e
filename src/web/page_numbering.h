// Numbering the page's script uses and only the page has; its build reads it from here.
#pragma once

namespace sonicle2 {

// The page's pictures.
enum class PagePicture { Scene, Emitted, Received };

// The Help windows' build settings.
enum class HelpSetting { DisplayedAddress, HomePageAddress, CreditLine, ContentsFace };

}  // namespace sonicle2
