// Numbering the page's script uses and only the page has; its build reads it from here.
#pragma once

namespace sonicle2 {

// The page's pictures.
enum class PagePicture { Scene, Emitted, Received };

// The main window's readouts and pulse charts.
enum class PageReadout { SourceVelocity, ReceiverVelocity, Frequency, Mach };
enum class PageChart { Emitted, Received };

// What a frame did, as bits of one number: the run ended in it, a pulse chart changed (the
// scene changes with every frame), a frame was drawn at all (Step).
enum class FrameBit { RunEnded = 1, EmittedChanged = 2, ReceivedChanged = 4, Drawn = 8 };

// The Help windows' build settings.
enum class HelpSetting { DisplayedAddress, HomePageAddress, CreditLine, ContentsFace };

}  // namespace sonicle2
