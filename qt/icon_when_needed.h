#pragma once

#include <QIcon>

#include <functional>

namespace toolkit {

/// The icon `make` gives, made only when it is first drawn or asked about: for an icon that
/// may not be shown for a long time, or ever, and costs something to make. Copies of it share
/// what is made once they are copied after it was.
QIcon iconWhenNeeded(std::function<QIcon()> make);

} // namespace toolkit
