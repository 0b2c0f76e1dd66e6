// main() of the Windows test programs: GoogleTest's own run and printer, but each failure goes to
// the standard output only, and a crash ends the program at once.
//
// GoogleTest's printer also hands every failure to OutputDebugStringA. In a 32-bit process under
// the emulator that runs Wine's WOW64 here, OutputDebugStringA kills the process once it has a
// second thread, and GoogleTest starts one at the first assertion (it watches the main thread to
// free that thread's results). A failing i686 suite printed its first failure and died, and its
// other cases never ran.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

// Left to Wine, a crash in a process that has user32 loaded asks "Do you wish to debug it?" in a
// message box (the test prefixes switch the automatic debugger off), which nobody sees on the
// null display: the suite hung until ctest's timeout. The case that crashed is the one whose
// "[ RUN      ]" line is the last above this one.
LONG WINAPI EndAtOnce(EXCEPTION_POINTERS* exception) {
  char line[80];
  const int length = std::snprintf(line, sizeof(line), "[  CRASHED ] exception 0x%08lX at %p\n",
                                   exception->ExceptionRecord->ExceptionCode,
                                   exception->ExceptionRecord->ExceptionAddress);
  DWORD written = 0;
  // Straight to the handle: the crash may have come while the C runtime held its stdout lock.
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(length), &written, nullptr);
  return EXCEPTION_EXECUTE_HANDLER;
}

// GoogleTest's printer for every event but a failure, which it prints as that printer does.
class FailuresToStandardOutput final : public testing::TestEventListener {
 public:
  explicit FailuresToStandardOutput(testing::TestEventListener* printer) : printer_(printer) {}

  void OnTestPartResult(const testing::TestPartResult& result) override {
    if (result.type() == testing::TestPartResult::kSuccess) {
      return;
    }
    const char* const file = result.file_name() != nullptr ? result.file_name() : "unknown file";
    if (result.line_number() >= 0) {
      std::printf("%s:%d: ", file, result.line_number());
    } else {
      std::printf("%s: ", file);
    }
    std::printf("%s\n%s\n", result.skipped() ? "Skipped" : "Failure", result.message());
    std::fflush(stdout);
  }

  void OnTestProgramStart(const testing::UnitTest& test) override {
    printer_->OnTestProgramStart(test);
  }
  void OnTestIterationStart(const testing::UnitTest& test, int iteration) override {
    printer_->OnTestIterationStart(test, iteration);
  }
  void OnEnvironmentsSetUpStart(const testing::UnitTest& test) override {
    printer_->OnEnvironmentsSetUpStart(test);
  }
  void OnEnvironmentsSetUpEnd(const testing::UnitTest& test) override {
    printer_->OnEnvironmentsSetUpEnd(test);
  }
  // GoogleTest calls both the suite and the older test case forms; its printer listens to one.
  void OnTestSuiteStart(const testing::TestSuite& suite) override {
    printer_->OnTestSuiteStart(suite);
  }
  void OnTestCaseStart(const testing::TestCase& suite) override {
    printer_->OnTestCaseStart(suite);
  }
  void OnTestStart(const testing::TestInfo& test) override { printer_->OnTestStart(test); }
  void OnTestDisabled(const testing::TestInfo& test) override { printer_->OnTestDisabled(test); }
  void OnTestEnd(const testing::TestInfo& test) override { printer_->OnTestEnd(test); }
  void OnTestSuiteEnd(const testing::TestSuite& suite) override {
    printer_->OnTestSuiteEnd(suite);
  }
  void OnTestCaseEnd(const testing::TestCase& suite) override { printer_->OnTestCaseEnd(suite); }
  void OnEnvironmentsTearDownStart(const testing::UnitTest& test) override {
    printer_->OnEnvironmentsTearDownStart(test);
  }
  void OnEnvironmentsTearDownEnd(const testing::UnitTest& test) override {
    printer_->OnEnvironmentsTearDownEnd(test);
  }
  void OnTestIterationEnd(const testing::UnitTest& test, int iteration) override {
    printer_->OnTestIterationEnd(test, iteration);
  }
  void OnTestProgramEnd(const testing::UnitTest& test) override {
    printer_->OnTestProgramEnd(test);
  }

 private:
  std::unique_ptr<testing::TestEventListener> printer_;
};

}  // namespace

int main(int argc, char** argv) {
  SetUnhandledExceptionFilter(&EndAtOnce);
  testing::InitGoogleTest(&argc, argv);
  testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
  if (testing::TestEventListener* const printer =
          listeners.Release(listeners.default_result_printer())) {
    // GoogleTest owns its listeners and deletes them at the end of the run.
    listeners.Append(std::make_unique<FailuresToStandardOutput>(printer).release());
  }
  return RUN_ALL_TESTS();
}
