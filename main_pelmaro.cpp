#include "main_pelmaro.h"

#include "colors.h"
#include "message_box.h"
#include "puzzle/deal.h"
#include "puzzle/slide.h"
#include "toolkit/font.h"

#include <utility>

using toolkit::TSpeedButton;

namespace {

// The layout was designed at 96 dpi with a font whose text height is 13 pixels.
constexpr int designTextHeight = 13;

/// "MS Sans Serif" 8 pt at 96 dpi, as the layout was designed.
toolkit::Font designFont()
{
    return {"MS Sans Serif", 11};
}

} // namespace

static_assert(puzzle::Board<TForm_pelmaro>);

TForm_pelmaro::TForm_pelmaro(puzzle::Clock clock) : random_(0, std::move(clock))
{
    applyStoredLayout();
    FormCreate();
}

TForm_pelmaro::~TForm_pelmaro()
{
    FormDestroy();
}

void TForm_pelmaro::applyStoredLayout()
{
    setCaption("pelmaro_ostrev&dunmel");
    setIcon("WINDOWICON");
    move(273, 170);
    setOuterSize({233, 219});
    setFormFont(designFont());

    MainMenu1 = new toolkit::TMainMenu(this);
    setMenuBar(MainMenu1);
    Meni1 = new toolkit::TMenuItem("Meni", this);
    Novaigra1 = new toolkit::TMenuItem("Nova igra", this);
    Izlez1 = new toolkit::TMenuItem("Izlez", this);
    Meni1->add(Novaigra1);
    Meni1->add(Izlez1);
    MainMenu1->add(Meni1);
    Novaigra1->OnClick = [this](toolkit::TObject * /*Sender*/) { Novaigra1Click(); };
    Izlez1->OnClick = [this](toolkit::TObject * /*Sender*/) { Izlez1Click(); };

    Image1 = new toolkit::TImage(contents());
    Image1->move(128, 24);
    Image1->loadResource("PICTURE");

    Label1 = new toolkit::TLabel(contents());
    Label1->setFont(designFont());
    Label1->setFontColor(toolkit::clNavy);
    Label1->move(128, 88);
    Label1->setCaption("www.example.com");

    scaleToScreen(designTextHeight);
}

void TForm_pelmaro::FormCreate()
{
    maketiles();
    // Only now: the start-up deal always starts from the generator's fixed first state.
    random_.reseed();
}

void TForm_pelmaro::FormDestroy()
{
    for (TSpeedButton *&tile : tiles) {
        delete tile;
        tile = nullptr;
    }
    hole = nullptr;
}

void TForm_pelmaro::maketiles()
{
    puzzle::dealAtStartup(*this, random_, [this](int index) { return makeTile(index); });
    setOuterSize({6 * tiles[1]->width(), 7 * tiles[1]->height()});
}

TSpeedButton *TForm_pelmaro::makeTile(int index)
{
    auto *tile = new TSpeedButton(contents());
    tile->move(tile->width() * puzzle::columnOf(index), tile->height() * puzzle::rowOf(index));
    tile->Tag = index;
    tile->OnClick = [this](toolkit::TObject *Sender) { ClickNaTipku(Sender); };
    return tile;
}

void TForm_pelmaro::newgame()
{
    puzzle::newgame(*this, random_);
}

void TForm_pelmaro::ClickNaTipku(toolkit::TObject *Sender)
{
    auto &tile = dynamic_cast<TSpeedButton &>(*Sender);
    puzzle::click(*this, tile, [this] { congratulate(); });
}

void TForm_pelmaro::congratulate()
{
    toolkit::showMessage("BRAVO Majstore!!!", this);
}

void TForm_pelmaro::Novaigra1Click()
{
    newgame();
}

void TForm_pelmaro::Izlez1Click()
{
    close();
}
