#include "menu.h"

#include <QSet>

namespace toolkit {

namespace {

/// The character after a single '&' in `caption`, or a null character if there is none.
QChar markedMnemonic(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return caption[i + 1];
        ++i; // "&&" is a literal ampersand
    }
    return {};
}

void applyMnemonics(const QList<TMenuItem *> &items)
{
    QStringList captions;
    for (const TMenuItem *item : items)
        captions.append(item->caption());
    const QStringList marked = autoMnemonics(captions);
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i]->setText(marked[i]);
}

} // namespace

QStringList autoMnemonics(const QStringList &captions)
{
    QSet<QChar> taken;
    for (const QString &caption : captions) {
        const QChar own = markedMnemonic(caption);
        if (!own.isNull())
            taken.insert(own.toUpper());
    }
    QStringList result;
    for (const QString &caption : captions) {
        if (caption.contains(u'&')) {
            result.append(caption);
            continue;
        }
        qsizetype chosen = -1;
        for (qsizetype i = 0; i < caption.size() && chosen < 0; ++i) {
            const QChar c = caption[i];
            if (c.isLetterOrNumber() && !taken.contains(c.toUpper()))
                chosen = i;
        }
        if (chosen < 0) {
            result.append(caption);
            continue;
        }
        taken.insert(caption[chosen].toUpper());
        result.append(caption.left(chosen) + u'&' + caption.mid(chosen));
    }
    return result;
}

TMenuItem::TMenuItem(const QString &caption, QObject *owner)
    : QAction(caption, owner), caption_(caption)
{ }

void TMenuItem::add(TMenuItem *item)
{
    if (!submenu_) {
        submenu_ = std::make_unique<QMenu>();
        setMenu(submenu_.get());
    }
    items_.append(item);
    menu()->addAction(item);
    applyMnemonics(items_);
}

TMainMenu::TMainMenu(QWidget *parent) : QMenuBar(parent) { }

void TMainMenu::add(TMenuItem *item)
{
    items_.append(item);
    addAction(item);
    assignMnemonics();
}

void TMainMenu::assignMnemonics()
{
    applyMnemonics(items_);
}

} // namespace toolkit
