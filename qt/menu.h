#pragma once

#include "object.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

#include <functional>
#include <memory>

namespace toolkit {

/// toolkit::autoMnemonics (the shared rule) with Qt's reading of letters, digits and case.
QStringList autoMnemonics(const QStringList &captions);

/// One menu entry. Its caption carries no mnemonic marker: the menu bar assigns mnemonics to
/// all entries automatically. An entry with entries of its own opens a submenu.
class TMenuItem : public QAction {
    Q_OBJECT

public:
    TMenuItem(const QString &caption, QObject *owner);

    /// Called with the entry when it is chosen.
    std::function<void(TObject *Sender)> OnClick;

    [[nodiscard]] const QString &caption() const { return caption_; }

    /// Appends `item` to this entry's submenu.
    void add(TMenuItem *item);

private:
    QString caption_;
    QList<TMenuItem *> items_;
    std::unique_ptr<QMenu> submenu_;
};

/// The window's menu bar, with mnemonics assigned as entries are added.
class TMainMenu : public QMenuBar {
    Q_OBJECT

public:
    explicit TMainMenu(QWidget *parent = nullptr);

    void add(TMenuItem *item);

private:
    void assignMnemonics();

    QList<TMenuItem *> items_;
};

} // namespace toolkit
