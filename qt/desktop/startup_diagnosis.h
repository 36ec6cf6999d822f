#pragma once

#include <QtGlobal>

#include <string>

namespace toolkit {

/// Holds back Qt's own messages while the display is opened. If no platform can start, Qt
/// ends with a fatal message and abort(); the player gets instead one clear line on stderr,
/// beginning with `programName`, naming what was tried (`platform`, the program's choice, or
/// the player's QT_QPA_PLATFORM, or the one Qt finds from the environment) and why each did
/// not start, and the process ends with status 1, with no core dump. Returns the handler it
/// replaced.
QtMessageHandler diagnoseStartup(std::string programName, std::string platform);

} // namespace toolkit
