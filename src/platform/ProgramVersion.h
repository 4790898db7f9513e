#pragma once
// The program's version, as the build gives it ("1.0.2").

constexpr const char* kProgramVersion = MOSKERAL_VERSION;
