// The sizes of the scene and the two pulse charts, in pixels.
//
// The scene is 600 x 360 with x to the right and y downward from its top-left corner. The
// track runs along row 180, its vertical middle, from x = 5 to x = 595; the dots and the centres
// of all wavefronts lie on it. The pulse charts are 60 x 480 each, time running down them.
#pragma once

namespace sonicle2 {

inline constexpr int kSceneWidth = 600;
inline constexpr int kSceneHeight = 360;
inline constexpr int kTrackRow = 180;
inline constexpr int kTrackStart = 5;  // the track's left end; its right end is trackLength + 5
inline constexpr int kChartWidth = 60;
inline constexpr int kChartHeight = 480;

}  // namespace sonicle2
