// The status label's cost for each status text: layout through the label's GDI measurer, the whole of
// SetHtml, and one paint into a memory DC.
//
// Usage: bench_label <results.tsv> <calls per batch>
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "BenchSupport.h"
#include "status/StatusTexts.h"
#include "ui/Unit1Design.h"
#include "framework/forms/win/Controls.h"
#include "win32/ScopedWin.h"
#include "framework/htmllabel/HtmlLayout.h"
#include "framework/htmllabel/MarkupFlow.h"
#include "framework/htmllabel/win/LabelFont.h"
#include "framework/htmllabel/win/QzHtmlLabel2.h"

namespace {

constexpr int kBatches = 21;
constexpr wchar_t kHostClassName[] = L"PcscBenchLabelHost";

// A hidden window standing in for the group box, so the label's repaint requests go somewhere.
class LabelHost : public TWinControl {
 public:
  explicit LabelHost(HINSTANCE instance) : TWinControl(nullptr, DesignRect{0, 0, 321, 108}) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kHostClassName;
    RegisterClassExW(&windowClass);
    window_.reset(CreateWindowExW(0, kHostClassName, L"", WS_POPUP, 0, 0, 321, 108, nullptr,
                                  nullptr, instance, nullptr));
    AttachWindow(window_.get());
  }

 private:
  ScopedWindow window_;
};

// The median over the batches, the first left out as the warm-up, of microseconds per call.
template <typename Call>
double MedianMicroseconds(int callsPerBatch, Call call) {
  std::vector<double> perCall;
  for (int batch = 0; batch < kBatches; ++batch) {
    const double start = NowMicroseconds();
    for (int i = 0; i < callsPerBatch; ++i) {
      call();
    }
    GdiFlush();
    if (batch > 0) {
      perCall.push_back((NowMicroseconds() - start) / callsPerBatch);
    }
  }
  return Median(perCall);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*showCommand*/) {
  const std::vector<std::wstring> arguments = Arguments();
  if (arguments.size() != 2) {
    return 2;
  }
  ResultFile results(arguments[0]);
  if (!results.IsOpen()) {
    return 2;
  }
  const int calls = _wtoi(arguments[1].c_str());

  const WindowDc screen(nullptr);
  const int pixelsPerInch = GetDeviceCaps(screen.get(), LOGPIXELSY);
  const DesignRect bounds = kForm1Controls[2].bounds;

  LabelHost host(instance);
  if (host.Handle() == nullptr) {
    results.Error("cannot create the label's host window");
    return 1;
  }
  TQzHtmlLabel2 label(host, bounds, pixelsPerInch);
  const ScopedFont font = MakeLabelFont(pixelsPerInch, false);

  const ScopedMemoryDc memory(CreateCompatibleDC(screen.get()));
  const ScopedBitmap bitmap(CreateCompatibleBitmap(screen.get(), bounds.width, bounds.height));
  if (!memory || !bitmap) {
    results.Error("cannot make the memory DC to paint into");
    return 1;
  }
  const SelectedObject selected(memory.get(), bitmap.get());

  const struct {
    const char* name;
    StatusText text;
  } texts[] = {
      {"running", RunningText()},
      {"missing, 64-bit", MissingText(true)},
      {"missing, 32-bit", MissingText(false)},
  };
  // What start-up pays: the process's first layout and paint, with the font and glyph caches
  // still cold, of the text this PC shows.
  const double coldStart = NowMicroseconds();
  label.SetHtml(texts[1].text);
  label.Paint(memory.get());
  GdiFlush();
  const double cold = NowMicroseconds() - coldStart;

  // One pass over every text first: the first layout of a text fills the system's font and glyph
  // caches, which a start-up pays once and no later paint.
  for (const auto& entry : texts) {
    label.SetHtml(entry.text);
    label.Paint(memory.get());
  }
  for (const auto& [name, text] : texts) {
    const LayoutBox box{bounds.width, bounds.height, kLabelFontPoints};
    const double layout = MedianMicroseconds(calls, [&] {
      const GdiMeasurer measurer(screen.get(), font.get());
      return LayOutFlow(ReadMarkupFlow(text), measurer, box);
    });
    const double setHtml = MedianMicroseconds(calls, [&] { label.SetHtml(text); });
    label.SetHtml(text);
    const double paint = MedianMicroseconds(calls, [&] { label.Paint(memory.get()); });
    results.Row(std::string("label layout, ") + name + " text (read and laid out, GDI measurer)",
                "us", layout);
    results.Row(std::string("label SetHtml, ") + name + " text (layout, decoding, invalidate)",
                "us", setHtml);
    results.Row(std::string("label Paint into a memory DC, ") + name + " text", "us", paint);
  }
  results.Row("label first SetHtml + Paint in the process, missing, 64-bit text", "us", cold);
  return 0;
}
