#pragma once

// The classic controls (form.h, menu.h, speed_button.h and the rest) are those of the layer
// the build puts on the include path: qt/, win32/, web/ or, for the tests, null/. What each
// gives, and how, is toolkit/controls.h.
#include "form.h"
#include "image.h"
#include "label.h"
#include "menu.h"
#include "object.h"
#include "puzzle/board.h"
#include "puzzle/random.h"
#include "speed_button.h"

#include <cstdint>
#include <string>
#include <string_view>

/// The game's one window: sixteen tile buttons, a menu "Meni" with "Nova igra" and "Izlez", a
/// picture and a label. It owns the board state, which the puzzle rules read and write through
/// the tile buttons themselves.
class TForm_pelmaro : public toolkit::TForm {
public:
    /// Builds the window from its stored layout, then runs FormCreate. `clock` is what the
    /// random source reads when it is reseeded at the end of FormCreate.
    explicit TForm_pelmaro(puzzle::Clock clock = puzzle::systemTimeOfDay);
    ~TForm_pelmaro() override;

    // Designed components.
    toolkit::TMainMenu *MainMenu1 = nullptr;
    toolkit::TMenuItem *Meni1 = nullptr;
    toolkit::TMenuItem *Novaigra1 = nullptr;
    toolkit::TMenuItem *Izlez1 = nullptr;
    toolkit::TImage *Image1 = nullptr;
    toolkit::TLabel *Label1 = nullptr;

    // Board state; the captions of the tile buttons complete it.
    puzzle::Places<toolkit::TSpeedButton *> tiles{};
    puzzle::Places<std::uint8_t> numbers{};
    toolkit::TSpeedButton *hole = nullptr;

    void FormCreate();
    void FormDestroy();
    void Novaigra1Click();
    void Izlez1Click();
    /// Every tile's click. `Sender` must be one of `tiles`.
    void ClickNaTipku(toolkit::TObject *Sender);
    void newgame();
    void maketiles();

    [[nodiscard]] const puzzle::Random &random() const { return random_; }

private:
    void applyStoredLayout();
    toolkit::TSpeedButton *makeTile(int index);
    void congratulate();

    puzzle::Random random_;
};

/// The window's tile buttons as the puzzle rules see them: the index is the button's Tag, and
/// two tiles share a row when their top edges are level.
template <>
struct puzzle::TileTraits<toolkit::TSpeedButton> {
    static int index(const toolkit::TSpeedButton &tile) { return tile.Tag; }
    static std::string caption(const toolkit::TSpeedButton &tile) { return tile.caption(); }
    static void setCaption(toolkit::TSpeedButton &tile, std::string_view text)
    {
        tile.setCaption(text);
    }
    static bool sameRow(const toolkit::TSpeedButton &a, const toolkit::TSpeedButton &b)
    {
        return a.y() == b.y();
    }
};
