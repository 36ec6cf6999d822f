#include "main_pelmaro.h"

#include "puzzle/deal.h"
#include "puzzle/slide.h"
#include "toolkit/colors.h"
#include "toolkit/message_box.h"

#include <QIcon>
#include <QScreen>

#include <utility>

using toolkit::TSpeedButton;

namespace {

// The layout was designed at 96 dpi with a font whose text height is 13 pixels.
constexpr int designTextHeight = 13;
constexpr int fontPixelHeight = 11;

/// The design's "MS Sans Serif" 8 pt is not on Linux. DejaVu Sans, present on every Debian
/// desktop, has the same 13-pixel text height at 11 pixels, so the layout fits as designed.
QFont designFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(fontPixelHeight);
    font.setStyleHint(QFont::SansSerif);
    return font;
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
    setWindowTitle(QStringLiteral("pelmaro_ostrev&dunmel"));
    setWindowIcon(toolkit::readIcon(QStringLiteral(":/assets/window-icon.xpm"), "xpm"));
    move(273, 170);
    setOuterSize({233, 219});
    setFormFont(designFont());

    MainMenu1 = new toolkit::TMainMenu(this);
    setMenuBar(MainMenu1);
    Meni1 = new toolkit::TMenuItem(QStringLiteral("Meni"), this);
    Novaigra1 = new toolkit::TMenuItem(QStringLiteral("Nova igra"), this);
    Izlez1 = new toolkit::TMenuItem(QStringLiteral("Izlez"), this);
    Meni1->add(Novaigra1);
    Meni1->add(Izlez1);
    MainMenu1->add(Meni1);
    connect(Novaigra1, &QAction::triggered, this, &TForm_pelmaro::Novaigra1Click);
    connect(Izlez1, &QAction::triggered, this, &TForm_pelmaro::Izlez1Click);

    Image1 = new toolkit::TImage(contents());
    Image1->move(128, 24);
    Image1->loadPicture(QStringLiteral(":/assets/picture.jpg"));

    Label1 = new toolkit::TLabel(contents());
    Label1->setFont(designFont());
    Label1->setFontColor(toolkit::clNavy);
    Label1->move(128, 88);
    Label1->setCaption(QStringLiteral("www.example.com"));

    scaleForScreen(screen()->logicalDotsPerInch(), designTextHeight);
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
    connect(tile, &TSpeedButton::clicked, this, [this, tile] { ClickNaTipku(tile); });
    return tile;
}

void TForm_pelmaro::newgame()
{
    puzzle::newgame(*this, random_);
}

void TForm_pelmaro::ClickNaTipku(QObject *Sender)
{
    auto &tile = dynamic_cast<TSpeedButton &>(*Sender);
    puzzle::click(*this, tile, [this] { congratulate(); });
}

void TForm_pelmaro::congratulate()
{
    toolkit::showMessage(QStringLiteral("BRAVO Majstore!!!"), this);
}

void TForm_pelmaro::Novaigra1Click()
{
    newgame();
}

void TForm_pelmaro::Izlez1Click()
{
    close();
}
