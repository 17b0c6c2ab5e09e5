// The value of pi the program has always turned degrees and radians with. Camera, light,
// gizmo and stereogram angles are stored in files through it, so it stays at five decimals.
#pragma once

constexpr double kProgramPi = 3.14159;
