// The control hierarchy of the window layer: windowless controls painted and fed with the mouse
// by the window they sit in, and controls that are windows of their own.
#pragma once

#include <windows.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "FormDesign.h"
#include "GraphicChildren.h"
#include "core/String.h"
#include "framework/forms/Scaling.h"

class TObject {
 public:
  TObject() = default;
  virtual ~TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

// A handler method of an object as an event, the way the designer wires a form's handlers:
// OnClick = Handler(this, &TForm1::BitBtn2Click). All of one class's handlers share one lambda,
// and so one piece of the event's code.
template <typename T>
TNotifyEvent Handler(T* object, void (T::*method)(TObject* sender)) {
  return [object, method](TObject* sender) { (object->*method)(sender); };
}

class TFocusChain;
class TWinControl;

class TControl : public TObject {
 public:
  // bounds are in the parent's client coordinates, already scaled.
  TControl(TWinControl* parent, const DesignRect& bounds) : parent_(parent), bounds_(bounds) {}

  TWinControl* Parent() const { return parent_; }
  const DesignRect& Bounds() const { return bounds_; }
  RECT BoundsRect() const {
    return {bounds_.left, bounds_.top, bounds_.left + bounds_.width, bounds_.top + bounds_.height};
  }

  // The control as a window that others can be placed in, or null for a windowless one.
  virtual TWinControl* AsWinControl() { return nullptr; }

  // The form's scaling rule gave new bounds, font and density (the screen's density changed):
  // the control takes them as its maker took them at creation.
  virtual void ChangeScale(const DesignRect& bounds, const FormContext& /*form*/) {
    bounds_ = bounds;
  }

  // What the control adds when the user copies its form (Ctrl+C), lines ending in CR LF; empty
  // for a control that has nothing to say there.
  virtual pcsc::wstring CopyText() const { return {}; }

 private:
  TWinControl* parent_;
  DesignRect bounds_;
};

// A control without a window: it draws into its parent's DC and takes the mouse events that its
// parent routes to it, in its own coordinates. Any window of the layer can hold one.
class TGraphicControl : public TControl {
 public:
  TGraphicControl(TWinControl& parent, const DesignRect& bounds);

  // dc's origin is the control's top-left corner and its clip region the control's rectangle.
  virtual void Paint(HDC dc) = 0;
  virtual void MouseMove(int /*x*/, int /*y*/) {}
  // A press of the left button; the other buttons mean nothing to a windowless control.
  virtual void MouseDown(int /*x*/, int /*y*/) {}
  virtual void MouseLeave() {}
  // The cursor to show at (x, y), or null for the parent's own.
  virtual HCURSOR CursorAt(int /*x*/, int /*y*/) const { return nullptr; }

  // Asks the parent to repaint this control's rectangle.
  void Invalidate() const;

  // The parts screen readers are shown, in reading order, with bounds in the control's own
  // coordinates. None by default.
  virtual std::vector<TAccessiblePart> AccessibleParts() const { return {}; }
  // Does the default action of part `index`, as the user's click on it would.
  virtual void DoAccessibleAction(std::size_t /*index*/) {}

  // Tells screen readers of a change (EVENT_OBJECT_NAMECHANGE, say) to part `index`, or with
  // kWholeWindow to the parts as a whole (EVENT_OBJECT_REORDER when they came or went).
  static constexpr std::size_t kWholeWindow = static_cast<std::size_t>(-1);

  // Whether the form's focus is on part `index` now: asked when painting and by screen readers.
  // The parts that take it are those AccessibleParts marks STATE_SYSTEM_FOCUSABLE; Enter or
  // Space on the focused one does its default action.
  bool PartFocused(std::size_t index) const;

 protected:
  void NotifyAccessible(DWORD event, std::size_t index) const;
  // Tells the form's focus that the parts changed (the text changed under them).
  void PartsChanged() const;
};

// A control that is a window. It owns no C++ objects: the form owns every control.
//
// Its messages come through WindowThunk: HandleMessage answers what every window of the layer
// answers alike (painting, and the mouse, the cursor and screen readers' questions for the
// windowless children it holds), and hands the rest to DefaultHandler, the window class's own
// procedure.
class TWinControl : public TControl {
 public:
  TWinControl(TWinControl* parent, const DesignRect& bounds);

  TWinControl* AsWinControl() override { return this; }
  HWND Handle() const { return handle_; }
  // The windowless controls in this window.
  TGraphicChildren& GraphicChildren() { return graphicChildren_; }
  const TGraphicChildren& GraphicChildren() const { return graphicChildren_; }

  // Moves the window to the new bounds and gives it the form's new font.
  void ChangeScale(const DesignRect& bounds, const FormContext& form) override;

  // Whether the control takes the keyboard focus now; only such controls get it.
  virtual bool CanFocus() const { return false; }
  // Whether Esc presses the control: the form's cancel button.
  virtual bool Cancel() const { return false; }
  // Enter on the focused control, or Esc on the cancel one: a button is clicked. False when
  // the key means nothing to the control.
  virtual bool Press() { return false; }
  // A BN_CLICKED or similar notification that the control's window sent its parent.
  virtual void Notify(int /*code*/) {}

  // Reports an error that escaped an event handler; the form forwards it to the application.
  virtual void HandleException(const std::exception* error) const;
  // The keyboard focus of the form the control is on; null for a window on no form.
  virtual TFocusChain* FocusChain() {
    return Parent() != nullptr ? Parent()->FocusChain() : nullptr;
  }

  // What the window draws: its own face, then the windowless children that meet the clip
  // region. WM_PAINT and WM_PRINTCLIENT both come here, so a capture shows what the screen does.
  void PaintContent(HDC dc);

  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT CallDefault(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefaultHandler(handle_, message, wParam, lParam);
  }

  // For WindowThunk: the window arrives with WM_NCCREATE (or when a system window is
  // subclassed) and goes with WM_NCDESTROY.
  void AttachWindow(HWND window) { handle_ = window; }
  // The window's accessible object, if a client asked for it, goes with the window.
  void DetachWindow();

 protected:
  // The window class's own handling of a message.
  virtual LRESULT DefaultHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // The window's own face, under the windowless children. Nothing by default: the background
  // is erased already.
  virtual void PaintWindow(HDC /*dc*/) {}

  // A mouse message (moves, presses, WM_MOUSELEAVE) for the windowless children. True when
  // one took it.
  bool RouteMouseMessage(UINT message, LPARAM lParam);

 private:
  void OnPaint();
  // 0 when the system's own object is the answer.
  LRESULT OnGetObject(WPARAM wParam, DWORD objectId);
  // True when a windowless child set the cursor.
  bool OnSetCursor(HWND window, UINT hitTest);

  HWND handle_ = nullptr;
  TGraphicChildren graphicChildren_;
};

// Runs an event handler. What it throws is reported by `owner` and goes no further: never out
// through the system's frames, and never past the handler's caller. False when it threw. The
// report gets the error while it is still being handled, so nothing needs to keep it after.
template <typename Owner, typename Body>
bool RunHandler(const Owner& owner, Body&& handler) {
  try {
    handler();
    return true;
  } catch (const std::exception& error) {
    owner.HandleException(&error);
  } catch (...) {
    owner.HandleException(nullptr);
  }
  return false;
}
