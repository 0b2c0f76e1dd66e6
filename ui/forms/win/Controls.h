// The control hierarchy of the window layer: windowless controls painted and fed with the mouse
// by their parent, and controls that are windows of their own.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <vector>

#include "ui/forms/Scaling.h"

class TObject {
 public:
  TObject() = default;
  virtual ~TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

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

 private:
  TWinControl* parent_;
  DesignRect bounds_;
};

// A control without a window: it draws into its parent's DC and takes the mouse events that its
// parent routes to it, in its own coordinates.
class TGraphicControl : public TControl {
 public:
  TGraphicControl(TWinControl* parent, const DesignRect& bounds);

  // dc's origin is the control's top-left corner and its clip region the control's rectangle.
  virtual void Paint(HDC dc) = 0;
  virtual void MouseMove(int /*x*/, int /*y*/) {}
  virtual void MouseDown(TMouseButton /*button*/, int /*x*/, int /*y*/) {}
  virtual void MouseLeave() {}
  // The cursor to show at (x, y), or null for the parent's own.
  virtual HCURSOR CursorAt(int /*x*/, int /*y*/) const { return nullptr; }

  // Asks the parent to repaint this control's rectangle.
  void Invalidate() const;
};

// A control that is a window. It owns no C++ objects: the form owns every control.
class TWinControl : public TControl {
 public:
  TWinControl(TWinControl* parent, const DesignRect& bounds) : TControl(parent, bounds) {}

  HWND Handle() const { return handle_; }
  void AddGraphicChild(TGraphicControl* child) { graphicChildren_.push_back(child); }

  // Reports an error that escaped an event handler; the form forwards it to the application.
  virtual void HandleException(const std::exception_ptr& error) const;

 protected:
  void SetHandle(HWND handle) { handle_ = handle; }

  // Paints every windowless child that meets the DC's clip region.
  void PaintGraphicChildren(HDC dc) const;
  // Routes a mouse message to the windowless child under the pointer. True when handled.
  bool RouteMouseMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  TGraphicControl* GraphicChildAt(int x, int y) const;

  HWND handle_ = nullptr;
  std::vector<TGraphicControl*> graphicChildren_;
  TGraphicControl* underMouse_ = nullptr;
  bool trackingLeave_ = false;
};
