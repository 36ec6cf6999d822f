#pragma once

#include <QObject>

namespace toolkit {

/// What every control is, as an event handler's sender: a Qt object.
using TObject = QObject;

} // namespace toolkit
