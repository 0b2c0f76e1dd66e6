// Program entry: the application object, the main form, the message loop.
#include <windows.h>

#include "Unit1.h"
#include "ui/forms/win/Application.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*showCommand*/) {
  TApplication Application(instance);
  Application.Initialize();
  TForm1* Form1 = nullptr;
  Application.CreateForm(Form1);
  Application.Run();
  return 0;
}
