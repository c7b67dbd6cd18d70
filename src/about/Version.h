#pragma once

namespace qz5 {

// The program's version, shown in the main window's caption and in the about box.
inline constexpr char kProgramVersion[] = "1.0.11b";
// The date of this release, shown in the about box.
inline constexpr char kBuildDate[] = "October 02, 2006";

}  // namespace qz5
