#pragma once
// The entry points of the window module quillet-analysis-window, which the
// companion loads only for a pitch plot or a message box.
class AnalysisList;

// Runs the list's commands with the pitch window available; returns the
// program's exit code once its window has closed.
using CompanionWindowFn = int (*)(int *argc, char **argv, const AnalysisList *list);
// Shows a message (UTF-8) in a box and returns when it is closed.
using CompanionMessageFn = void (*)(int *argc, char **argv, const char *message);

inline constexpr const char *kCompanionWindowSymbol = "quilletAnalysisRunWindow";
inline constexpr const char *kCompanionMessageSymbol = "quilletAnalysisShowMessage";
