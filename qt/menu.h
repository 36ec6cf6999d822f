#pragma once

#include "object.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

#include <functional>
#include <memory>
#include <string_view>

namespace toolkit {

class TForm;

/// toolkit::autoMnemonics (the shared rule) with Qt's reading of letters, digits and case.
QStringList autoMnemonics(const QStringList &captions);

/// The menu entry of toolkit/controls.h, an action whose text carries the mnemonic its menu
/// gave it.
class TMenuItem : public QAction {
    Q_OBJECT

public:
    TMenuItem(std::string_view caption, TForm *owner);

    std::function<void(TObject *Sender)> OnClick;

    [[nodiscard]] const QString &caption() const { return caption_; }

    void add(TMenuItem *item);

private:
    QString caption_;
    QList<TMenuItem *> items_;
    std::unique_ptr<QMenu> submenu_;
};

/// The menu bar of toolkit/controls.h.
class TMainMenu : public QMenuBar {
    Q_OBJECT

public:
    explicit TMainMenu(TForm *owner);

    void add(TMenuItem *item);

private:
    void assignMnemonics();

    QList<TMenuItem *> items_;
};

} // namespace toolkit
