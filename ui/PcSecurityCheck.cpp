// Program entry: the application object, the main form, the message loop.
#include <windows.h>

#include <exception>

#include "Unit1.h"
#include "framework/forms/win/Application.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int showCommand) {
  TApplication Application(instance);
  // The loop reports what escapes an event handler itself; an error before it (the window
  // class taken, a window that cannot be made, a design that lacks a control) or from it (its
  // messages lost) gets the same error box, and the program ends with a failure.
  try {
    Application.Initialize();
    TForm1* Form1 = nullptr;
    Application.CreateForm(Form1);
    Application.Run(showCommand);
  } catch (const std::exception& error) {
    Application.ShowException(&error);
    return 1;
  } catch (...) {
    Application.ShowException(nullptr);
    return 1;
  }
  return 0;
}
