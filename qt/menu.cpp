#include "menu.h"

#include "form.h"

#include "toolkit/mnemonics.h"

#include <string>
#include <vector>

namespace toolkit {

namespace {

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
    static constexpr CharacterRules qtRules{
        [](char16_t c) { return QChar(c).isLetterOrNumber(); },
        [](char16_t c) { return QChar(c).toUpper().unicode(); },
    };
    std::vector<std::u16string> plain;
    plain.reserve(static_cast<std::size_t>(captions.size()));
    for (const QString &caption : captions)
        plain.push_back(caption.toStdU16String());
    QStringList result;
    for (const std::u16string &marked : toolkit::autoMnemonics(plain, qtRules))
        result.append(QString::fromStdU16String(marked));
    return result;
}

TMenuItem::TMenuItem(std::string_view caption, TForm *owner)
    : QAction(owner),
      caption_(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())))
{
    setText(caption_);
    connect(this, &QAction::triggered, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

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

TMainMenu::TMainMenu(TForm *owner) : QMenuBar(owner) { }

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
