// One start of the program under test: its windows, the design scaled for this screen,
// and the checks made on it.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "Checks.h"
#include "Design.h"
#include "Label.h"
#include "Options.h"
#include "Process.h"
#include "ProgramTrace.h"

class Session {
 public:
  Session(const Options& options, Checks& checks);

  // Starts the program with that show state, and checks what kind of process it became;
  // false if it could not be started. With --trace, the program's walks of the process list
  // and its activations are traced into that file, the driver's log.
  bool Start(WORD showState);
  // Waits for the application window and a visible form, and finds the two controls.
  bool FindWindows(DWORD milliseconds = 15000);

  const Process& Program() const { return *process_; }
  // The times (Wine's tick count, in ms) of the walks of the process list the program's GUI
  // thread has made so far, and of its form's activations, from the trace --trace names; none
  // without it.
  std::vector<unsigned long> Walks() const;
  std::vector<unsigned long> Activations() const;
  HWND App() const { return app_; }
  HWND Form() const { return form_; }
  HWND GroupBox() const { return groupBox_; }
  HWND Button() const { return button_; }

  // Where a designed box must be on this screen, by the height of "0" in the window font.
  RECT Expected(const Box& designed) const;
  int ZeroHeight() const { return zeroHeight_; }
  RECT LabelOnScreen() const;

  // Waits until the label shows ink and stays as it is (or, for an empty label, a moment), then
  // reads it.
  LabelReading WaitForLabel(bool expectInk, DWORD milliseconds = 15000) const;
  // Brings the form to the front, as a click on its caption would.
  bool Activate() const;
  // Checks that the program ends within the time, with exit code 0.
  void ExpectEnds(const std::string& how, DWORD milliseconds = 5000);
  // Saves the whole screen as <shots>/<name>[-suffix].bmp.
  void SaveScreenshot(const std::wstring& suffix = L"") const;

  Checks& Check() const { return checks_; }
  const Options& Settings() const { return options_; }

 private:
  const Options& options_;
  Checks& checks_;
  std::unique_ptr<ProgramTrace> trace_;
  std::unique_ptr<Process> process_;
  HWND app_ = nullptr;
  HWND form_ = nullptr;
  HWND groupBox_ = nullptr;
  HWND button_ = nullptr;
  int zeroHeight_ = kDesignZeroHeight;
};

// The height of "0" in the window font at this screen's density, measured with GDI here.
int MeasureZeroHeight();
