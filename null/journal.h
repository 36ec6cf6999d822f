#pragma once

#include <string>
#include <vector>

namespace toolkit {

class TForm;

/// What the controls were made to do that outlives them, for a test to read: the messages
/// shown and the controls deleted, each in the order it happened.
struct Journal {
    struct Message {
        std::string text;
        const TForm *owner = nullptr;
    };
    std::vector<Message> messages;
    /// Each control as it is deleted: its class, and a tile's Tag or an entry's caption.
    std::vector<std::string> deletions;
};

/// The one journal of the process. A test clears it before it starts to read.
Journal &journal();

} // namespace toolkit
