// What screen readers see of a window that holds windowless controls.
//
// The window's client object is ours: its own name, role, state and child windows come from the
// object the system makes for any window (CreateStdAccessibleObject), and the parts of its
// windowless controls come first among its children, as simple elements (child ids 1 to n, no
// objects of their own). The system's children follow with their ids moved up by n. The parts
// are asked of the window anew at every call, so what a client reads is what the window shows
// at that moment.
//
// Every call goes through one guarded step (Answer) that finds the parts and names the child,
// so the many methods of the interface stay a few instructions each: the program's size is
// watched, and a screen reader's calls are rare next to painting.
#include "Accessible.h"

#include <oleacc.h>

#include <cstddef>
#include <utility>
#include <vector>

#include "Controls.h"
#include "win32/ComPtr.h"
#include "win32/SystemLibrary.h"

namespace {

// The functions of oleacc, ole32 and oleaut32 the object needs, looked up at the first request.
struct AccessibilityApi {
  decltype(&::CreateStdAccessibleObject) createStdAccessibleObject = nullptr;
  decltype(&::LresultFromObject) lresultFromObject = nullptr;
  decltype(&::CoInitializeEx) coInitializeEx = nullptr;
  decltype(&::CoUninitialize) coUninitialize = nullptr;
  decltype(&::CoDisconnectObject) coDisconnectObject = nullptr;
  decltype(&::SysAllocString) sysAllocString = nullptr;

  bool Complete() const {
    return createStdAccessibleObject != nullptr && lresultFromObject != nullptr &&
           coInitializeEx != nullptr && coUninitialize != nullptr &&
           coDisconnectObject != nullptr && sysAllocString != nullptr;
  }
};

template <typename Fn>
void Find(Fn& function, HMODULE module, const char* name) {
  // Through void(*)(): the one function pointer type a cast from FARPROC may go through
  // without a warning.
  function = module == nullptr ? nullptr
                               : reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(
                                     GetProcAddress(module, name)));
}

AccessibilityApi LoadAccessibilityApi() {
  AccessibilityApi api;
  const HMODULE oleacc = SystemLibrary(L"oleacc.dll");
  const HMODULE ole32 = SystemLibrary(L"ole32.dll");
  const HMODULE oleaut32 = SystemLibrary(L"oleaut32.dll");
  Find(api.createStdAccessibleObject, oleacc, "CreateStdAccessibleObject");
  Find(api.lresultFromObject, oleacc, "LresultFromObject");
  Find(api.coInitializeEx, ole32, "CoInitializeEx");
  Find(api.coUninitialize, ole32, "CoUninitialize");
  Find(api.coDisconnectObject, ole32, "CoDisconnectObject");
  Find(api.sysAllocString, oleaut32, "SysAllocString");
  return api;
}

VARIANT ChildVariant(LONG id) {
  VARIANT child{};
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

// What a client asks; one per method of IAccessible that reaches the window.
enum class Query {
  Parent, ChildCount, Child, Name, Value, Description, Role, State, Help, HelpTopic,
  Shortcut, Focus, Selection, DefaultAction, Select, Location, Navigate, HitTest, DoDefault
};

// One call of a client: what it asks, about which child, and where the answer goes. The
// out-parameters are set to nothing before the call is answered.
struct Call {
  Query query;
  VARIANT child;  // the child it is about, or the start of a navigation
  LONG a;         // the direction, the selection flags, or x of a hit test
  LONG b;         // y of a hit test
  void* out;      // the one out-parameter: a BSTR*, VARIANT*, IDispatch** or LONG*
  LONG* place[4];  // accLocation's left, top, width and height
};

// The client object of one window. Reference counted as COM asks, so it lives until the last
// client lets go, which may be long after the window; Disconnect cuts it off from the window
// when that goes, and every call after answers RPC_E_DISCONNECTED.
//
// WindowFromAccessibleObject needs no IOleWindow here: it climbs to the client object's parent,
// the system's object for the same window's frame, which names the window.
class ClientAccessible final : public IAccessible {
 public:
  // The object with its first reference, which the caller owns. Made with new because COM
  // decides its end: its last Release deletes it.
  static ComPtr<ClientAccessible> Make(TWinControl& window, ComPtr<IAccessible> standard,
                                       const AccessibilityApi& api) {
    return ComPtr<ClientAccessible>::Adopt(new ClientAccessible(window, std::move(standard), api));
  }

  void Disconnect() {
    window_ = nullptr;
    standard_.reset();
  }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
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
  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
  }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) {
      delete this;
    }
    return static_cast<ULONG>(left);
  }

  // IDispatch: clients of Active Accessibility call the interface's methods directly.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) {
      return E_POINTER;
    }
    *count = 0;
    return Refusal(S_OK);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT /*index*/, LCID /*locale*/,
                                        ITypeInfo** info) override {
    if (info != nullptr) {
      *info = nullptr;
    }
    return Refusal(E_NOTIMPL);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID /*iid*/, LPOLESTR* /*names*/, UINT /*count*/,
                                          LCID /*locale*/, DISPID* /*ids*/) override {
    return Refusal(E_NOTIMPL);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID /*member*/, REFIID /*iid*/, LCID /*locale*/,
                                   WORD /*flags*/, DISPPARAMS* /*parameters*/,
                                   VARIANT* /*result*/, EXCEPINFO* /*exception*/,
                                   UINT* /*argumentError*/) override {
    return Refusal(E_NOTIMPL);
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return Ask(Query::Parent, Self(), parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    return Ask(Query::ChildCount, Self(), count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return Ask(Query::Child, child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    return Ask(Query::Name, child, name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return Ask(Query::Value, child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return Ask(Query::Description, child, description);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return Ask(Query::Role, child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return Ask(Query::State, child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return Ask(Query::Help, child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* helpFile, VARIANT child,
                                             LONG* topic) override {
    if (topic == nullptr) {
      return E_POINTER;
    }
    *topic = 0;
    Call call = Make(Query::HelpTopic, child);
    call.place[0] = topic;
    return Ask(call, helpFile);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return Ask(Query::Shortcut, child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    return Ask(Query::Focus, Self(), focus);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    return Ask(Query::Selection, Self(), selection);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return Ask(Query::DefaultAction, child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    Call call = Make(Query::Select, child);
    call.a = flags;
    return Answer(call);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    Call call = Make(Query::Location, child);
    LONG* const places[] = {left, top, width, height};
    for (std::size_t i = 0; i < 4; ++i) {
      if (places[i] == nullptr) {
        return E_POINTER;
      }
      *places[i] = 0;
      call.place[i] = places[i];
    }
    return Answer(call);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    Call call = Make(Query::Navigate, start);
    call.a = direction;
    return Ask(call, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override {
    Call call = Make(Query::HitTest, Self());
    call.a = x;
    call.b = y;
    return Ask(call, hit);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    Call call = Make(Query::DoDefault, child);
    return Answer(call);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT /*child*/, BSTR /*name*/) override {
    return Refusal(E_NOTIMPL);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT /*child*/, BSTR /*value*/) override {
    return Refusal(E_NOTIMPL);
  }

 private:
  using Parts = std::vector<TAccessiblePart>;

  ClientAccessible(TWinControl& window, ComPtr<IAccessible> standard, const AccessibilityApi& api)
      : window_(&window), standard_(std::move(standard)), api_(api) {}
  ~ClientAccessible() = default;

  HRESULT Refusal(HRESULT connected) const {
    return window_ == nullptr ? RPC_E_DISCONNECTED : connected;
  }

  static VARIANT Self() { return ChildVariant(CHILDID_SELF); }
  static Call Make(Query query, const VARIANT& child) {
    return Call{query, child, 0, 0, nullptr, {}};
  }

  // A call with one out-parameter, set to nothing first.
  template <typename Out>
  HRESULT Ask(Call& call, Out* out) {
    if (out == nullptr) {
      return E_POINTER;
    }
    *out = Out{};
    call.out = out;
    return Answer(call);
  }
  template <typename Out>
  HRESULT Ask(Query query, const VARIANT& child, Out* out) {
    Call call = Make(query, child);
    return Ask(call, out);
  }

  // Every call: RPC_E_DISCONNECTED once the window has gone, the window's parts as they are
  // now, and nothing thrown out through COM.
  HRESULT Answer(const Call& call) {
    if (window_ == nullptr) {
      return RPC_E_DISCONNECTED;
    }
    try {
      const Parts parts = window_->WindowlessParts();
      const VARIANT& child = call.child;
      if (child.vt != VT_I4 || child.lVal < 0) {
        return E_INVALIDARG;
      }
      // Ids 1 to n name the parts; past them come the system's own children, renumbered.
      const auto id = static_cast<std::size_t>(child.lVal);
      if (id == CHILDID_SELF || id > parts.size()) {
        const VARIANT standard =
            ChildVariant(id == CHILDID_SELF ? CHILDID_SELF : static_cast<LONG>(id - parts.size()));
        return AnswerForStandard(call, standard, parts);
      }
      return AnswerForPart(call, id - 1, parts);
    } catch (...) {
      return E_FAIL;  // no memory for the parts or their texts
    }
  }

  HRESULT Text(const wchar_t* text, const Call& call, HRESULT whenEmpty) const {
    if (text == nullptr || *text == L'\0') {
      return whenEmpty;
    }
    BSTR& out = *static_cast<BSTR*>(call.out);
    out = api_.sysAllocString(text);
    return out == nullptr ? E_OUTOFMEMORY : S_OK;
  }

  // Part `index` of the window's parts, a simple element: no object, focus or selection of its
  // own, no help, and no key reaches it.
  HRESULT AnswerForPart(const Call& call, std::size_t index, const Parts& parts) {
    const TAccessiblePart& part = parts[index];
    const LONG id = static_cast<LONG>(index) + 1;
    const LONG count = static_cast<LONG>(parts.size());
    auto* const variant = static_cast<VARIANT*>(call.out);
    switch (call.query) {
      case Query::Name:
        return Text(part.name.c_str(), call, S_FALSE);
      case Query::Value:
        return Text(part.value.c_str(), call, DISP_E_MEMBERNOTFOUND);
      case Query::DefaultAction:
        return Text(part.defaultAction, call, DISP_E_MEMBERNOTFOUND);
      case Query::Role:
      case Query::State:
        *variant = ChildVariant(call.query == Query::Role ? part.role : part.state);
        return S_OK;
      case Query::Child:
        return S_FALSE;
      case Query::Location: {
        if (!part.Shown()) {
          return S_FALSE;  // not shown: it has no place on the screen
        }
        POINT corner{part.bounds.left, part.bounds.top};
        ClientToScreen(window_->Handle(), &corner);
        *call.place[0] = corner.x;
        *call.place[1] = corner.y;
        *call.place[2] = part.bounds.right - part.bounds.left;
        *call.place[3] = part.bounds.bottom - part.bounds.top;
        return S_OK;
      }
      case Query::Navigate:
        // In reading order among the parts, then on to the system's children after them.
        if (call.a == NAVDIR_NEXT && id < count) {
          *variant = ChildVariant(id + 1);
          return S_OK;
        }
        if (call.a == NAVDIR_NEXT) {
          return FromStandard(standard_->accNavigate(NAVDIR_FIRSTCHILD, Self(), variant),
                              variant, parts);
        }
        if (call.a == NAVDIR_PREVIOUS && id > 1) {
          *variant = ChildVariant(id - 1);
          return S_OK;
        }
        // A simple element has no children; and as the parts overlap, none lies beside another.
        return call.a == NAVDIR_FIRSTCHILD || call.a == NAVDIR_LASTCHILD ? E_INVALIDARG
                                                                         : S_FALSE;
      case Query::DoDefault:
        if (part.defaultAction == nullptr) {
          return DISP_E_MEMBERNOTFOUND;
        }
        // As the user's click: what the action's handler throws is reported as it would be then.
        return RunHandler(*window_, [&] { window_->DoWindowlessAction(index); }) ? S_OK
                                                                                  : E_FAIL;
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }

  // The window itself or one of the system's children: the system's object answers, with our
  // parts counted in among the children.
  HRESULT AnswerForStandard(const Call& call, const VARIANT& standard, const Parts& parts) {
    IAccessible& system = *standard_.get();
    const LONG count = static_cast<LONG>(parts.size());
    auto* const text = static_cast<BSTR*>(call.out);
    auto* const variant = static_cast<VARIANT*>(call.out);
    switch (call.query) {
      case Query::Parent:
        return system.get_accParent(static_cast<IDispatch**>(call.out));
      case Query::ChildCount: {
        LONG standardCount = 0;
        const HRESULT result = system.get_accChildCount(&standardCount);
        *static_cast<LONG*>(call.out) = count + standardCount;
        return result;
      }
      case Query::Child:
        return system.get_accChild(standard, static_cast<IDispatch**>(call.out));
      case Query::Name:
        return system.get_accName(standard, text);
      case Query::Value:
        return system.get_accValue(standard, text);
      case Query::Description:
        return system.get_accDescription(standard, text);
      case Query::Role:
        return system.get_accRole(standard, variant);
      case Query::State:
        return system.get_accState(standard, variant);
      case Query::Help:
        return system.get_accHelp(standard, text);
      case Query::HelpTopic:
        return system.get_accHelpTopic(text, standard, call.place[0]);
      case Query::Shortcut:
        return system.get_accKeyboardShortcut(standard, text);
      case Query::DefaultAction:
        return system.get_accDefaultAction(standard, text);
      case Query::Focus:
        return FromStandard(system.get_accFocus(variant), variant, parts);
      case Query::Selection:
        return FromStandard(system.get_accSelection(variant), variant, parts);
      case Query::Select:
        return system.accSelect(call.a, standard);
      case Query::Location:
        return system.accLocation(call.place[0], call.place[1], call.place[2], call.place[3],
                                  standard);
      case Query::DoDefault:
        return system.accDoDefaultAction(standard);
      case Query::HitTest: {
        POINT point{call.a, call.b};
        ScreenToClient(window_->Handle(), &point);
        // Later parts lie on top of earlier ones (a link on the text around it).
        for (std::size_t i = parts.size(); i-- > 0;) {
          if (PtInRect(&parts[i].bounds, point) != FALSE) {
            *variant = ChildVariant(static_cast<LONG>(i) + 1);
            return S_OK;
          }
        }
        return FromStandard(system.accHitTest(call.a, call.b, variant), variant, parts);
      }
      case Query::Navigate: {
        const bool fromSelf = standard.lVal == CHILDID_SELF;
        if (fromSelf && call.a == NAVDIR_FIRSTCHILD && count > 0) {
          *variant = ChildVariant(1);
          return S_OK;
        }
        const HRESULT result =
            FromStandard(system.accNavigate(call.a, standard, variant), variant, parts);
        // The last child, or the one before the system's first, may be a part of ours.
        const bool toPart = (fromSelf && call.a == NAVDIR_LASTCHILD) ||
                            (!fromSelf && call.a == NAVDIR_PREVIOUS && standard.lVal == 1);
        if (result != S_OK && toPart && count > 0) {
          *variant = ChildVariant(count);
          return S_OK;
        }
        return result;
      }
    }
    return E_INVALIDARG;
  }

  // A child id in the system object's answer moved up past our parts.
  static HRESULT FromStandard(HRESULT result, VARIANT* answer, const Parts& parts) {
    if (result == S_OK && answer->vt == VT_I4 && answer->lVal != CHILDID_SELF) {
      answer->lVal += static_cast<LONG>(parts.size());
    }
    return result;
  }

  LONG references_ = 1;
  TWinControl* window_;
  ComPtr<IAccessible> standard_;
  AccessibilityApi api_;
};

}  // namespace

struct WindowAccessibility::Connection {
  AccessibilityApi api;
  bool ownsApartment = false;
  ComPtr<ClientAccessible> object;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() {
    if (object) {
      object->Disconnect();
      // Clients in other processes hold it through COM's stub: that goes now, and their calls
      // fail with RPC_E_DISCONNECTED as ours do.
      api.coDisconnectObject(object.get(), 0);
      object.reset();
    }
    if (ownsApartment) {
      api.coUninitialize();
    }
  }
};

WindowAccessibility::WindowAccessibility(TWinControl& window) : window_(window) {}

WindowAccessibility::~WindowAccessibility() = default;

LRESULT WindowAccessibility::Answer(WPARAM wParam) {
  if (!tried_) {
    // Once: what cannot be had now will not come later in this process.
    tried_ = true;
    auto connection = std::make_unique<Connection>();
    connection->api = LoadAccessibilityApi();
    if (!connection->api.Complete()) {
      return 0;
    }
    // The object is handed over through COM, which the thread needs. A thread that has COM in
    // another mode already can hand it over all the same.
    const HRESULT init = connection->api.coInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    connection->ownsApartment = SUCCEEDED(init);
    if (FAILED(init) && init != RPC_E_CHANGED_MODE) {
      return 0;
    }
    ComPtr<IAccessible> standard;
    if (FAILED(connection->api.createStdAccessibleObject(window_.Handle(), OBJID_CLIENT,
                                                         IID_IAccessible,
                                                         standard.ReceiveVoid()))) {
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
