// What screen readers see of a window that holds windowless controls.
//
// The window's client object is ours: its own name, role, state and child windows come from the
// object the system makes for any window (CreateStdAccessibleObject), and the parts of its
// windowless controls come first among its children, as simple elements (child ids 1 to n, no
// objects of their own). The system's children follow with their ids moved up by n. The parts
// are asked of the window anew at every call, so what a client reads is what the window shows
// at that moment.
//
// Each method of the interface is written with its own types in a few lines over shared helpers:
// Find names the part that a child id stands for, or else the child as the system's object
// numbers it; what is not about a part goes to the system's object (TextOf and NumberOf do both
// for the texts and numbers a part has), and FromStandard moves the child ids in the system's
// answers past the parts.
#include "Accessible.h"

#include <oleacc.h>

#include <cstddef>
#include <utility>
#include <vector>

#include "win32/ComApartment.h"
#include "win32/ComApi.h"
#include "win32/ComPtr.h"

namespace {

using Parts = std::vector<TAccessiblePart>;

// A child id, a role or a state as a VARIANT.
VARIANT Number(LONG value) {
  VARIANT number{};
  number.vt = VT_I4;
  number.lVal = value;
  return number;
}

VARIANT Self() { return Number(CHILDID_SELF); }

// An out-parameter set to nothing before the call is answered, as COM asks; E_POINTER when the
// caller gave none.
template <typename Out>
HRESULT Clear(Out* out) {
  if (out == nullptr) {
    return E_POINTER;
  }
  *out = Out{};
  return S_OK;
}

// What one call is about: a part of the window's, or what the system's object answers for.
struct Target {
  Target() = default;
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  VARIANT Standard() const { return Number(id); }

  Parts parts;                            // the window's parts as they are now
  const TAccessiblePart* part = nullptr;  // the part the child id names, or null
  // The part's child id (1 to n), or without a part the child as the system's object numbers it.
  LONG id = CHILDID_SELF;
};

// The client object of one window. Reference counted as COM asks, so it lives until the last
// client lets go, which may be long after the window; Disconnect cuts it off from the window
// when that goes, and every call after answers RPC_E_DISCONNECTED.
//
// WindowFromAccessibleObject needs no IOleWindow here: it climbs to the client object's parent,
// the system's object for the same window's frame, which names the window.
//
// The interface's methods are noexcept: nothing may leave them through COM's frames, and the one
// step that can throw, gathering the parts, is caught in Find.
class ClientAccessible final : public IAccessible {
 public:
  // The object with its first reference, which the caller owns. Made with new because COM
  // decides its end: its last Release deletes it.
  static ComPtr<ClientAccessible> Make(const WindowParts& window, ComPtr<IAccessible> standard,
                                       const AccessibilityApi& api) {
    return ComPtr<ClientAccessible>::Adopt(new ClientAccessible(window, std::move(standard), api));
  }

  void Disconnect() {
    window_ = nullptr;
    standard_.reset();
  }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) noexcept override {
    if (object == nullptr) {
      return E_POINTER;
    }
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != IID_IAccessible) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() noexcept override {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
  }
  ULONG STDMETHODCALLTYPE Release() noexcept override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) {
      delete this;
    }
    return static_cast<ULONG>(left);
  }

  // IDispatch: clients of Active Accessibility call the interface's methods directly.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) noexcept override {
    if (count == nullptr) {
      return E_POINTER;
    }
    *count = 0;
    return Refusal(S_OK);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT /*index*/, LCID /*locale*/,
                                        ITypeInfo** info) noexcept override {
    if (info != nullptr) {
      *info = nullptr;
    }
    return Refusal(E_NOTIMPL);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID /*iid*/, LPOLESTR* /*names*/, UINT /*count*/,
                                          LCID /*locale*/, DISPID* /*ids*/) noexcept override {
    return Refusal(E_NOTIMPL);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID /*member*/, REFIID /*iid*/, LCID /*locale*/,
                                   WORD /*flags*/, DISPPARAMS* /*parameters*/, VARIANT* /*result*/,
                                   EXCEPINFO* /*exception*/,
                                   UINT* /*argumentError*/) noexcept override {
    return Refusal(E_NOTIMPL);
  }

  // IAccessible. A part is a simple element: no object, selection, description, help or
  // keyboard shortcut of its own.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) noexcept override {
    Target target;
    if (const HRESULT refused = Find(Self(), parent, target); refused != S_OK) {
      return refused;
    }
    return standard_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) noexcept override {
    Target target;
    if (const HRESULT refused = Find(Self(), count, target); refused != S_OK) {
      return refused;
    }
    LONG standardCount = 0;
    const HRESULT result = standard_->get_accChildCount(&standardCount);
    *count = static_cast<LONG>(target.parts.size()) + standardCount;
    return result;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) noexcept override {
    Target target;
    if (const HRESULT refused = Find(child, object, target); refused != S_OK) {
      return refused;
    }
    return target.part != nullptr ? S_FALSE : standard_->get_accChild(target.Standard(), object);
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) noexcept override {
    return TextOf(
        child, name, &IAccessible::get_accName,
        [](const TAccessiblePart& part) { return part.name.c_str(); }, S_FALSE);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) noexcept override {
    return TextOf(
        child, value, &IAccessible::get_accValue,
        [](const TAccessiblePart& part) { return part.value.c_str(); }, DISP_E_MEMBERNOTFOUND);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) noexcept override {
    return TextOf(child, description, &IAccessible::get_accDescription, nullptr,
                  DISP_E_MEMBERNOTFOUND);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) noexcept override {
    return NumberOf(child, role, &IAccessible::get_accRole, &TAccessiblePart::role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) noexcept override {
    return NumberOf(child, state, &IAccessible::get_accState, &TAccessiblePart::state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) noexcept override {
    return TextOf(child, help, &IAccessible::get_accHelp, nullptr, DISP_E_MEMBERNOTFOUND);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* helpFile, VARIANT child,
                                             LONG* topic) noexcept override {
    Target target;
    if (const HRESULT refused = Clear(topic); refused != S_OK) {
      return refused;
    }
    if (const HRESULT refused = Find(child, helpFile, target); refused != S_OK) {
      return refused;
    }
    return target.part != nullptr ? DISP_E_MEMBERNOTFOUND
                                  : standard_->get_accHelpTopic(helpFile, target.Standard(), topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child,
                                                    BSTR* shortcut) noexcept override {
    return TextOf(child, shortcut, &IAccessible::get_accKeyboardShortcut, nullptr,
                  DISP_E_MEMBERNOTFOUND);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) noexcept override {
    Target target;
    if (const HRESULT refused = Find(Self(), focus, target); refused != S_OK) {
      return refused;
    }
    // A part with the keyboard focus is the answer; the window itself then holds none.
    for (std::size_t i = 0; i < target.parts.size(); ++i) {
      if ((target.parts[i].state & STATE_SYSTEM_FOCUSED) != 0) {
        *focus = Number(static_cast<LONG>(i) + 1);
        return S_OK;
      }
    }
    return FromStandard(standard_->get_accFocus(focus), focus, target);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) noexcept override {
    Target target;
    if (const HRESULT refused = Find(Self(), selection, target); refused != S_OK) {
      return refused;
    }
    return FromStandard(standard_->get_accSelection(selection), selection, target);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) noexcept override {
    return TextOf(
        child, action, &IAccessible::get_accDefaultAction,
        [](const TAccessiblePart& part) { return part.defaultAction; }, DISP_E_MEMBERNOTFOUND);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) noexcept override {
    Target target;
    if (const HRESULT refused = Find(child, target); refused != S_OK) {
      return refused;
    }
    return target.part != nullptr ? SelectPart(flags, target)
                                  : standard_->accSelect(flags, target.Standard());
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) noexcept override {
    for (LONG* place : {left, top, width, height}) {
      if (const HRESULT refused = Clear(place); refused != S_OK) {
        return refused;
      }
    }
    Target target;
    if (const HRESULT refused = Find(child, target); refused != S_OK) {
      return refused;
    }
    return target.part != nullptr
               ? Place(*target.part, left, top, width, height)
               : standard_->accLocation(left, top, width, height, target.Standard());
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start,
                                        VARIANT* end) noexcept override {
    Target target;
    if (const HRESULT refused = Find(start, end, target); refused != S_OK) {
      return refused;
    }
    return target.part != nullptr ? NavigateFromPart(direction, target, end)
                                  : NavigateFromStandard(direction, target, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) noexcept override {
    Target target;
    if (const HRESULT refused = Find(Self(), hit, target); refused != S_OK) {
      return refused;
    }
    POINT point{x, y};
    ScreenToClient(window_->WindowHandle(), &point);
    // Later parts lie on top of earlier ones (a link on the text around it).
    for (std::size_t i = target.parts.size(); i-- > 0;) {
      if (PtInRect(&target.parts[i].bounds, point) != FALSE) {
        *hit = Number(static_cast<LONG>(i) + 1);
        return S_OK;
      }
    }
    return FromStandard(standard_->accHitTest(x, y, hit), hit, target);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) noexcept override {
    Target target;
    if (const HRESULT refused = Find(child, target); refused != S_OK) {
      return refused;
    }
    return target.part != nullptr ? DoDefault(target)
                                  : standard_->accDoDefaultAction(target.Standard());
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT /*child*/, BSTR /*name*/) noexcept override {
    return Refusal(E_NOTIMPL);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT /*child*/, BSTR /*value*/) noexcept override {
    return Refusal(E_NOTIMPL);
  }

 private:
  ClientAccessible(const WindowParts& window, ComPtr<IAccessible> standard,
                   const AccessibilityApi& api)
      : window_(&window), standard_(std::move(standard)), api_(api) {}
  ~ClientAccessible() = default;

  HRESULT Refusal(HRESULT connected) const {
    return window_ == nullptr ? RPC_E_DISCONNECTED : connected;
  }

  // Who a call about `child` is for: one of the window's parts as they are now, or the system's
  // object. Anything but S_OK is the call's answer: the window has gone, there is no such
  // child, or no memory for the parts.
  HRESULT Find(const VARIANT& child, Target& target) const {
    if (window_ == nullptr) {
      return RPC_E_DISCONNECTED;
    }
    if (child.vt != VT_I4 || child.lVal < 0) {
      return E_INVALIDARG;
    }
    try {
      target.parts = window_->Parts();
    } catch (...) {
      return E_FAIL;  // nothing thrown out through COM
    }
    // Ids 1 to n name the parts; past them come the system's own children, renumbered.
    const auto id = static_cast<std::size_t>(child.lVal);
    const std::size_t count = target.parts.size();
    if (id != CHILDID_SELF && id <= count) {
      target.part = &target.parts[id - 1];
      target.id = child.lVal;
    } else {
      target.id = id == CHILDID_SELF ? CHILDID_SELF : static_cast<LONG>(id - count);
    }
    return S_OK;
  }
  // The same for a call with an out-parameter, which is cleared first.
  template <typename Out>
  HRESULT Find(const VARIANT& child, Out* out, Target& target) const {
    const HRESULT cleared = Clear(out);
    return cleared != S_OK ? cleared : Find(child, target);
  }

  // A child id in the system object's answer moved up past our parts.
  static HRESULT FromStandard(HRESULT result, VARIANT* answer, const Target& target) {
    if (result == S_OK && answer->vt == VT_I4 && answer->lVal != CHILDID_SELF) {
      answer->lVal += static_cast<LONG>(target.parts.size());
    }
    return result;
  }

  // A text of the child's: the part's, which `whenEmpty` answers when it has none (or for any
  // part, without `partText`); or the system's answer for its own.
  HRESULT TextOf(const VARIANT& child, BSTR* out,
                 HRESULT (STDMETHODCALLTYPE IAccessible::*standard)(VARIANT, BSTR*),
                 const wchar_t* (*partText)(const TAccessiblePart&), HRESULT whenEmpty) {
    Target target;
    if (const HRESULT refused = Find(child, out, target); refused != S_OK) {
      return refused;
    }
    if (target.part == nullptr) {
      return (standard_.get()->*standard)(target.Standard(), out);
    }
    const wchar_t* const text = partText == nullptr ? nullptr : partText(*target.part);
    if (text == nullptr || *text == L'\0') {
      return whenEmpty;
    }
    *out = api_.sysAllocString(text);
    return *out == nullptr ? E_OUTOFMEMORY : S_OK;
  }

  // A number of the child's (its role or state): the part's, or the system's for its own.
  HRESULT NumberOf(const VARIANT& child, VARIANT* out,
                   HRESULT (STDMETHODCALLTYPE IAccessible::*standard)(VARIANT, VARIANT*),
                   long TAccessiblePart::*partNumber) {
    Target target;
    if (const HRESULT refused = Find(child, out, target); refused != S_OK) {
      return refused;
    }
    if (target.part == nullptr) {
      return (standard_.get()->*standard)(target.Standard(), out);
    }
    *out = Number(target.part->*partNumber);
    return S_OK;
  }

  HRESULT Place(const TAccessiblePart& part, LONG* left, LONG* top, LONG* width,
                LONG* height) const {
    if (!part.Shown()) {
      return S_OK;  // not shown: no place on the screen, which the empty rectangle says
    }
    POINT corner{part.bounds.left, part.bounds.top};
    ClientToScreen(window_->WindowHandle(), &corner);
    *left = corner.x;
    *top = corner.y;
    *width = part.bounds.right - part.bounds.left;
    *height = part.bounds.bottom - part.bounds.top;
    return S_OK;
  }

  HRESULT NavigateFromPart(LONG direction, const Target& target, VARIANT* end) {
    const LONG count = static_cast<LONG>(target.parts.size());
    // In reading order among the parts, then on to the system's children after them.
    if (direction == NAVDIR_NEXT && target.id < count) {
      *end = Number(target.id + 1);
      return S_OK;
    }
    if (direction == NAVDIR_NEXT) {
      return FromStandard(standard_->accNavigate(NAVDIR_FIRSTCHILD, Self(), end), end, target);
    }
    if (direction == NAVDIR_PREVIOUS && target.id > 1) {
      *end = Number(target.id - 1);
      return S_OK;
    }
    // A simple element has no children; and as the parts overlap, none lies beside another.
    return direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD ? E_INVALIDARG : S_FALSE;
  }

  HRESULT NavigateFromStandard(LONG direction, const Target& target, VARIANT* end) {
    const LONG count = static_cast<LONG>(target.parts.size());
    const bool fromSelf = target.id == CHILDID_SELF;
    if (fromSelf && direction == NAVDIR_FIRSTCHILD && count > 0) {
      *end = Number(1);
      return S_OK;
    }
    const HRESULT result =
        FromStandard(standard_->accNavigate(direction, target.Standard(), end), end, target);
    // The last child, or the one before the system's first, may be a part of ours.
    const bool toPart = (fromSelf && direction == NAVDIR_LASTCHILD) ||
                        (!fromSelf && direction == NAVDIR_PREVIOUS && target.id == 1);
    if (result != S_OK && toPart && count > 0) {
      *end = Number(count);
      return S_OK;
    }
    return result;
  }

  // A part that takes the keyboard focus takes it here; none of ours is an item of a selection.
  HRESULT SelectPart(LONG flags, const Target& target) {
    const long state = target.part->state;
    if ((state & STATE_SYSTEM_FOCUSABLE) == 0) {
      return DISP_E_MEMBERNOTFOUND;
    }
    // "Performs no action", whatever the part's state: nothing to refuse.
    if (flags == SELFLAG_NONE) {
      return S_OK;
    }
    if ((flags & ~SELFLAG_TAKEFOCUS) != 0 || (state & STATE_SYSTEM_INVISIBLE) != 0) {
      return E_INVALIDARG;
    }
    // From the window's message loop, as Jump is: the focus moves, and its events are raised, as
    // after a Tab, with no client call on the stack.
    return window_->PostFocus(static_cast<std::size_t>(target.id - 1)) ? S_OK : E_FAIL;
  }

  HRESULT DoDefault(const Target& target) {
    if (target.part->defaultAction == nullptr) {
      return DISP_E_MEMBERNOTFOUND;
    }
    // Done from the window's message loop, as the user's click is, so the client waits neither
    // for what the action does (a browser starting) nor for an error box from its handler.
    return window_->PostAction(static_cast<std::size_t>(target.id - 1)) ? S_OK : E_FAIL;
  }

  LONG references_ = 1;
  // The window it stands for, until it is cut off.
  const WindowParts* window_;
  ComPtr<IAccessible> standard_;
  AccessibilityApi api_;
};

}  // namespace

struct ClientObjectServer::Connection {
  AccessibilityApi api;
  ComPtr<ClientAccessible> object;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() {
    if (object) {
      object->Disconnect();
      // Clients in other processes hold it through COM's stub: that goes now, and their calls
      // fail with COM's own error for a lost object (CO_E_OBJNOTCONNECTED, or an RPC error).
      api.coDisconnectObject(object.get(), 0);
      object.reset();
    }
  }
};

ClientObjectServer::ClientObjectServer(const WindowParts& window) : window_(window) {}

ClientObjectServer::~ClientObjectServer() = default;

LRESULT ClientObjectServer::Answer(WPARAM wParam) {
  // The object is handed over through COM and lives in this thread's single-threaded apartment,
  // where all its calls arrive on this thread. A thread that a foreign component put into the
  // multi-threaded apartment would have it called from any thread: the system's object alone
  // then, which is made for that.
  if (JoinApartment() != Apartment::kSingleThreaded) {
    return 0;
  }
  if (!tried_) {
    // Once: what cannot be had now will not come later in this process.
    tried_ = true;
    auto connection = std::make_unique<Connection>();
    connection->api = LoadAccessibilityApi();
    if (!connection->api.Complete()) {
      return 0;
    }
    ComPtr<IAccessible> standard;
    if (FAILED(connection->api.createStdAccessibleObject(
            window_.WindowHandle(), OBJID_CLIENT, IID_IAccessible, standard.ReceiveVoid()))) {
      return 0;
    }
    connection->object = ClientAccessible::Make(window_, std::move(standard), connection->api);
    connection_ = std::move(connection);
  }
  if (!connection_) {
    return 0;
  }
  const LRESULT result =
      connection_->api.lresultFromObject(IID_IAccessible, wParam, connection_->object.get());
  // A failure is an error code, which would reach the client as such: the system's own object
  // is the better answer then.
  return result < 0 ? 0 : result;
}
