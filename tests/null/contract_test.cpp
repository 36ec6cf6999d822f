// The contract's concepts turn away a control that drifts from it. Each fake below meets the
// contract but in the one way it is made to drift; the build fails where a concept lets a
// drift through.
#include "toolkit/controls.h"

#include "toolkit/font.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace fake {

enum class Drift {
    none,
    captionInUtf16, // setCaption(std::u16string_view)
    captionAsQtTakesIt, // a parameter that a literal converts to, a std::string_view not
    captionOutAsPointer, // caption() gives a const char *
    handlerWithoutSender, // std::function<void()>
    wideTile, // defaultWidth 24
    tagLong, // long Tag
    noClose, // the form cannot be closed
    outerSizeOfItsOwn, // setOuterSize(a size type of its own)
    itemOwnedByAnyObject, // TMenuItem(std::string_view, TObject *) only: no form
    loadWithoutAnswer, // loadResource returns nothing
    runWithoutStatus, // run returns nothing
};

/// A text type a literal converts to and a std::string_view does not, as QString.
struct Text {
    Text(const char *given) : text(given) { } // NOLINT(google-explicit-constructor): the point
    std::string text;
};

class TObject {
public:
    virtual ~TObject() = default;
};

/// A size type of a platform's own.
struct OwnSize {
    int w = 0;
    int h = 0;
};

template <Drift drift>
class TMainMenu;

template <Drift drift>
class TForm : public TObject {
public:
    void setCaption(std::string_view caption);
    void setIcon(std::string_view resource);
    void move(int left, int top);
    void setOuterSize(
        std::conditional_t<drift == Drift::outerSizeOfItsOwn, OwnSize, toolkit::Size>);
    void setFormFont(const toolkit::Font &font);
    void setMenuBar(TMainMenu<drift> *menu);
    TForm *contents();
    void scaleToScreen(int designTextHeight);
    void close() requires(drift != Drift::noClose);
};

template <Drift drift>
class TSpeedButton : public TObject {
public:
    static constexpr int defaultWidth = drift == Drift::wideTile ? 24 : 23;
    static constexpr int defaultHeight = 22;
    explicit TSpeedButton(TForm<drift> *parent);
    std::conditional_t<drift == Drift::tagLong, long, int> Tag = 0;
    std::conditional_t<drift == Drift::handlerWithoutSender, std::function<void()>,
        std::function<void(TObject *Sender)>>
        OnClick;
    [[nodiscard]] std::conditional_t<drift == Drift::captionOutAsPointer, const char *, std::string>
    caption() const;
    void setCaption(std::conditional_t<drift == Drift::captionInUtf16, std::u16string_view,
        std::conditional_t<drift == Drift::captionAsQtTakesIt, const Text &, std::string_view>>);
    void move(int left, int top);
    [[nodiscard]] int x() const;
    [[nodiscard]] int y() const;
    [[nodiscard]] int width() const;
    [[nodiscard]] int height() const;
};

template <Drift drift>
class TImage : public TObject {
public:
    explicit TImage(TForm<drift> *parent);
    void move(int left, int top);
    std::conditional_t<drift == Drift::loadWithoutAnswer, void, bool> loadResource(
        std::string_view name);
};

template <Drift drift>
class TMenuItem : public TObject {
public:
    TMenuItem(std::string_view caption, TForm<drift> *owner) requires(
        drift != Drift::itemOwnedByAnyObject);
    TMenuItem(std::string_view caption, std::nullptr_t owner);
    std::function<void(TObject *Sender)> OnClick;
    void add(TMenuItem *item);
};

template <Drift drift>
class TMainMenu : public TObject {
public:
    explicit TMainMenu(TForm<drift> *owner);
    void add(TMenuItem<drift> *item);
};

template <Drift drift>
class Application {
public:
    Application(int argc, char **argv);
    void setIcon(std::string_view resource);
    std::conditional_t<drift == Drift::runWithoutStatus, void, int> run(TForm<drift> &mainWindow);
};

template <Drift drift>
void showMessage(std::string_view text, TForm<drift> *owner);

namespace contract = toolkit::contract;

template <Drift drift>
constexpr bool meetsTheContract()
{
    using Form = TForm<drift>;
    using Contents = contract::ContentsOf<Form>;
    return contract::Form<Form, TObject,
               TMainMenu<drift>> && contract::SpeedButton<TSpeedButton<drift>, TObject, Contents> && contract::Image<TImage<drift>, TObject, Contents> && contract::MenuItem<TMenuItem<drift>, TObject, Form> && contract::MainMenu<TMainMenu<drift>, TObject, Form, TMenuItem<drift>> && contract::MessageBox<Form> && contract::Application<Application<drift>, Form>;
}

static_assert(meetsTheContract<Drift::none>());
static_assert(!meetsTheContract<Drift::captionInUtf16>());
static_assert(!meetsTheContract<Drift::captionAsQtTakesIt>());
static_assert(!meetsTheContract<Drift::captionOutAsPointer>());
static_assert(!meetsTheContract<Drift::handlerWithoutSender>());
static_assert(!meetsTheContract<Drift::wideTile>());
static_assert(!meetsTheContract<Drift::tagLong>());
static_assert(!meetsTheContract<Drift::noClose>());
static_assert(!meetsTheContract<Drift::outerSizeOfItsOwn>());
static_assert(!meetsTheContract<Drift::itemOwnedByAnyObject>());
static_assert(!meetsTheContract<Drift::loadWithoutAnswer>());
static_assert(!meetsTheContract<Drift::runWithoutStatus>());

/// A sender that is not polymorphic cannot be cast back to its control.
struct PlainObject { };
static_assert(contract::Sender<TObject>);
static_assert(!contract::Sender<PlainObject>);

} // namespace fake
