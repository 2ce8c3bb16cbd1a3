#pragma once
// The model stream version that both stream engines write, and the highest that a reader
// accepts.
constexpr int KOVOxaExplicitVersion = 60212;
