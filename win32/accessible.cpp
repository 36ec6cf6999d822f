/*
 * Answers a screen reader's request for a control with a COM object wrapped around the system's
 * standard IAccessible. Role, name and default action of the control itself come from its
 * AccessibleFacts; other questions, and those about children, go to the standard object.
 * ControlAccessible::answer makes the object on the first request and hands out the same one
 * afterwards. A client may keep its reference longer than the control lives, so the destructor
 * disconnects the object, and from then on its calls beyond IUnknown return CO_E_OBJNOTCONNECTED
 * without reaching for the control.
 */
#include "accessible.h"

#include "system_library.h"

#include <atomic>

namespace toolkit {

namespace {

// Tells the control from its children. The type is tested first, because lVal has a meaning only
// in a VT_I4 variant.
bool isSelf(const VARIANT &child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

BSTR toBstr(const std::wstring &text)
{
    // Looked up once, and the result is kept even when it is null, in which case no string is
    // made. The length is passed along, so null characters inside the text survive. The BSTR
    // belongs to whoever called the COM method.
    static auto *const allocate
        = systemFunction<decltype(SysAllocStringLen)>(L"oleaut32.dll", "SysAllocStringLen");
    return allocate == nullptr ? nullptr : allocate(text.data(), static_cast<UINT>(text.size()));
}

// A COM object goes by its own Release, never by a delete through the interface, which
// therefore has no virtual destructor.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

/// IAccessible over the standard object, with the control's own facts where it has them.
class Accessible final : public IAccessible {
public:
    // Takes over the standard object but only borrows the facts, which must stay alive until
    // disconnect().
    Accessible(ComPtr<IAccessible> standard, AccessibleFacts &facts)
        : standard_(std::move(standard)), facts_(&facts)
    { }

    /// The control is going: every later call fails as for an object whose server is gone.
    void disconnect()
    {
        // Clearing the facts makes connected() false. The standard object is let go now, not when
        // the last client releases this one.
        facts_ = nullptr;
        standard_.reset();
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **object) override
    {
        if (object == nullptr)
            return E_POINTER;
        // IAccessible derives from IDispatch and that from IUnknown, so one pointer serves all
        // three. The caller gets a reference of its own, to be given back with Release.
        if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible *>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // Kept in a local, since the member no longer exists after the delete. The atomic
        // decrement lets exactly one caller see 0, even when clients release from several threads.
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    // IDispatch: the standard object's type information.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override
    {
        // The test comes first because standard_ is empty after disconnect(). The forwarding
        // methods below follow the same form.
        return connected() ? standard_->GetTypeInfoCount(count) : gone;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo **info) override
    {
        return connected() ? standard_->GetTypeInfo(index, locale, info) : gone;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(
        REFIID id, LPOLESTR *names, UINT count, LCID locale, DISPID *dispatchIds) override
    {
        return connected() ? standard_->GetIDsOfNames(id, names, count, locale, dispatchIds) : gone;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
        DISPPARAMS *parameters, VARIANT *result, EXCEPINFO *exception, UINT *argument) override
    {
        // Through the type information onto this object, so that a late-bound caller reads
        // the control's own facts too.
        if (!connected())
            return gone;
        // This parameter of Invoke is reserved and has to be IID_NULL.
        if (id != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        ComPtr<ITypeInfo> type;
        if (const HRESULT found = standard_->GetTypeInfo(0, locale, type.put()); FAILED(found))
            return found;
        // The type information calls through the vtable of the pointer it gets, so that must be
        // the IAccessible one. A late-bound request for the name thus ends in get_accName below.
        return type->Invoke(static_cast<IAccessible *>(this), member, flags, parameters, result,
            exception, argument);
    }

    // IAccessible: the control's own facts.
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override
    {
        if (!connected())
            return gone;
        // The facts describe the control alone; a child id goes to the standard object, here and
        // in the next three methods.
        if (!isSelf(child))
            return standard_->get_accRole(child, role);
        role->vt = VT_I4;
        role->lVal = facts_->accessibleRole();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override
    {
        if (!connected())
            return gone;
        if (!isSelf(child))
            return standard_->get_accName(child, name);
        // No name and an empty name are different answers: the first gives null and S_FALSE, the
        // second S_OK with a string of length 0.
        const std::optional<std::wstring> own = facts_->accessibleName();
        *name = own ? toBstr(*own) : nullptr;
        return own ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR *action) override
    {
        if (!connected())
            return gone;
        if (!isSelf(child))
            return standard_->get_accDefaultAction(child, action);
        // Follows the name's pattern: a control without an action answers null and S_FALSE.
        const std::optional<std::wstring> own = facts_->defaultAction();
        *action = own ? toBstr(*own) : nullptr;
        return own ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        if (!connected())
            return gone;
        if (!isSelf(child))
            return standard_->accDoDefaultAction(child);
        // Asks the same fact that get_accDefaultAction reports, so an action can be carried out
        // only while one is announced.
        if (!facts_->defaultAction())
            return DISP_E_MEMBERNOTFOUND;
        // S_OK says that the action was called; nothing of its outcome is passed on.
        facts_->doDefaultAction();
        return S_OK;
    }

    // IAccessible: the standard object's reading of the window.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override
    {
        return connected() ? standard_->get_accParent(parent) : gone;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long *count) override
    {
        return connected() ? standard_->get_accChildCount(count) : gone;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch **object) override
    {
        return connected() ? standard_->get_accChild(child, object) : gone;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR *value) override
    {
        return connected() ? standard_->get_accValue(child, value) : gone;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *description) override
    {
        return connected() ? standard_->get_accDescription(child, description) : gone;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT *state) override
    {
        return connected() ? standard_->get_accState(child, state) : gone;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR *help) override
    {
        return connected() ? standard_->get_accHelp(child, help) : gone;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR *file, VARIANT child, long *topic) override
    {
        return connected() ? standard_->get_accHelpTopic(file, child, topic) : gone;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR *shortcut) override
    {
        return connected() ? standard_->get_accKeyboardShortcut(child, shortcut) : gone;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *child) override
    {
        return connected() ? standard_->get_accFocus(child) : gone;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT *children) override
    {
        return connected() ? standard_->get_accSelection(children) : gone;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override
    {
        return connected() ? standard_->accSelect(flags, child) : gone;
    }
    HRESULT STDMETHODCALLTYPE accLocation(
        long *left, long *top, long *width, long *height, VARIANT child) override
    {
        return connected() ? standard_->accLocation(left, top, width, height, child) : gone;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT *end) override
    {
        return connected() ? standard_->accNavigate(direction, start, end) : gone;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT *child) override
    {
        return connected() ? standard_->accHitTest(left, top, child) : gone;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        return connected() ? standard_->put_accName(child, name) : gone;
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return connected() ? standard_->put_accValue(child, value) : gone;
    }

    // Public for the checks; only Release deletes it.
    virtual ~Accessible() = default;
    // Clients hold this object's address and share its one count, so it is neither copied nor
    // moved.
    Accessible(const Accessible &) = delete;
    Accessible &operator=(const Accessible &) = delete;
    Accessible(Accessible &&) = delete;
    Accessible &operator=(Accessible &&) = delete;

private:
    static constexpr HRESULT gone = CO_E_OBJNOTCONNECTED;

    [[nodiscard]] bool connected() const { return facts_ != nullptr && standard_; }

    // Starts at 1 for the creator's own reference, which answer() hands to object_.
    std::atomic<ULONG> references_{1};
    ComPtr<IAccessible> standard_;
    // Borrowed, and null once the control has gone.
    AccessibleFacts *facts_;
};

#pragma GCC diagnostic pop

} // namespace

ControlAccessible::ControlAccessible(HWND window, AccessibleFacts &facts)
    : window_(window), facts_(facts)
{ }

ControlAccessible::~ControlAccessible()
{
    // No request ever got an object, so there is nothing to cut off.
    if (!object_)
        return;
    // The cast holds because answer() puts nothing but an Accessible into object_. This comes
    // before the COM call, so a request arriving meanwhile already finds the object disconnected.
    static_cast<Accessible *>(object_.get())->disconnect();
    // Cuts the connections of clients in other processes. A client inside this process keeps a
    // direct pointer, which is why disconnect() is needed as well.
    CoDisconnectObject(object_.get(), 0);
}

LRESULT ControlAccessible::answer(WPARAM wParam, LPARAM lParam)
{
    // Object ids are 32-bit and negative here, so only the low half of lParam counts: 0xFFFFFFFC
    // gives -4 whether or not it was sign-extended to 64 bits. For other ids the answer is 0, no
    // object.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT)
        return 0;
    // The accessibility DLL, loaded the first time a screen reader asks, not at every start.
    static auto *const createStandard = systemFunction<decltype(CreateStdAccessibleObject)>(
        L"oleacc.dll", "CreateStdAccessibleObject");
    static auto *const lresultFrom
        = systemFunction<decltype(LresultFromObject)>(L"oleacc.dll", "LresultFromObject");
    // Both lookups happen once, so a missing function gives 0 on every later request too.
    if (createStandard == nullptr || lresultFrom == nullptr)
        return 0;
    if (!object_) {
        // object_ is set only after the standard object has been made; a failure leaves it empty,
        // and the next request tries again.
        ComPtr<IAccessible> standard;
        if (FAILED(
                createStandard(window_, OBJID_CLIENT, __uuidof(IAccessible), standard.putVoid())))
            return 0;
        object_ = ComPtr<IAccessible>::adopt(new Accessible(std::move(standard), facts_));
    }
    // The object is reused, but the LRESULT is made anew for each request, since it stands for one
    // reply to one client and depends on that message's wParam.
    return lresultFrom(__uuidof(IAccessible), wParam, object_.get());
}

} // namespace toolkit
