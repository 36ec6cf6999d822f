#include "commands.h"

namespace toolkit {

namespace {

// Menu commands are numbered from here; 0 would read as no command.
constexpr unsigned firstCommand = 100;

} // namespace

CommandTable *CommandTable::of(const TObject *owner)
{
    if (owner == nullptr)
        return nullptr;
    for (TObject *object : owner->owned())
        if (auto *table = dynamic_cast<CommandTable *>(object); table != nullptr)
            return table;
    return nullptr;
}

unsigned CommandTable::add(TMenuItem *item)
{
    items_.push_back(item);
    return firstCommand + static_cast<unsigned>(items_.size()) - 1;
}

void CommandTable::remove(unsigned id)
{
    if (id >= firstCommand && id - firstCommand < items_.size())
        items_[id - firstCommand] = nullptr;
}

TMenuItem *CommandTable::find(unsigned id) const
{
    if (id < firstCommand || id - firstCommand >= items_.size())
        return nullptr;
    return items_[id - firstCommand];
}

} // namespace toolkit
