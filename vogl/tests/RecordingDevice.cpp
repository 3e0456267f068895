/*
 * Registers device entries that draw nothing but append what they receive to one script shared by
 * the whole process, which also supplies the scripted results. Opening resets the kit and the
 * script, then brings the device up as the screen. Tests draw through the kit and read the script
 * afterwards through the same reference.
 */
#include "RecordingDevice.h"

namespace {

RecordingScript script;

// A negative value stands for the current colour, so index 0 passed explicitly is kept as 0.
void Log(const char* op, std::vector<double> xs = {}, std::vector<double> ys = {}, int value = -1,
         std::string text = {}) {
    script.calls.push_back(
        {op, std::move(xs), std::move(ys), value < 0 ? script.colour : value, std::move(text)});
}

int Init() {
    VoglDeviceRecord& r = VoglCurrentDevice();
    r.sizeX = r.sizeSX = r.prefX;
    r.sizeY = r.sizeSY = r.prefY;
    r.hwWidth = 9;
    r.hwHeight = 20;
    return script.initResult;
}

// The start point is read from the device record, which this entry leaves unchanged.
int Draw(double x, double y) {
    const VoglDeviceRecord& r = VoglCurrentDevice();
    Log("draw", {r.cpVx, x}, {r.cpVy, y});
    return 0;
}

int Fill(int n, const double* xs, const double* ys) {
    Log("fill", std::vector<double>(xs, xs + n), std::vector<double>(ys, ys + n));
    return 0;
}

int String(const char* text) {
    const VoglDeviceRecord& r = VoglCurrentDevice();
    Log("string", {r.cpVx}, {r.cpVy}, -1, text);
    return 0;
}

// The name "small" gives height 20, as Init does, and other names 26; the width is left alone.
int Font(const char* name) {
    Log("font", {}, {}, -1, name);
    VoglCurrentDevice().hwHeight = std::string(name) == "small" ? 20.0f : 26.0f;
    return 1;
}

}  // namespace

RecordingScript& Recorder() { return script; }

void OpenRecordingDevice(std::vector<std::string>* errors, int width, int height) {
    VoglDevice d;
    d.name = "recorder";
    d.backBuffer = [] {
        Log("backbuffer");
        return script.backBufferResult;
    };
    d.character = [](int c) {
        Log("char", {}, {}, -1, std::string(1, static_cast<char>(c)));
        return 0;
    };
    d.checkKey = [] {
        if (script.keys.empty()) {
            return 0;
        }
        const int key = script.keys.front();
        script.keys.pop_front();
        return key;
    };
    d.clear = [] {
        Log("clear");
        return 0;
    };
    // Only stores the index: after 3, a draw is logged with value 3.
    d.color = [](int i) {
        script.colour = i;
        return 0;
    };
    d.draw = Draw;
    d.exit = [] {
        ++script.exits;
        return 1;
    };
    d.fill = Fill;
    d.font = Font;
    d.frontBuffer = [] {
        Log("frontbuffer");
        return 0;
    };
    d.getKey = [] { return 0; };
    d.init = Init;
    d.locator = [](int* x, int* y) {
        *x = script.pointerX;
        *y = script.pointerY;
        return script.buttons;
    };
    // Red and green go in xs, blue in ys, the map index in value.
    d.mapColor = [](int i, int r, int g, int b) {
        Log("mapcolor", {double(r), double(g)}, {double(b)}, i);
        return 0;
    };
    d.setLineStyle = [](int) {};
    d.setLineWidth = [](int) {};
    d.string = String;
    d.swapBuffers = [] {
        Log("swap");
        return script.swapResult;
    };
    d.sync = [] {
        Log("sync");
        return -1;
    };
    VoglRegisterDevice(d);
    VoglResetForTests();
    // Comes after the kit's reset, so exits or calls counted during it are dropped; results
    // scripted before opening are lost too.
    script = RecordingScript{};
    // The pointer is captured, so the vector must outlive the hook; null discards messages.
    VoglSetErrorHook([errors](const char* text) {
        if (errors) {
            errors->push_back(text);
        }
        return 1;
    });
    vinit("recorder");
    prefsize(width, height);
    winopen("");
    // Drops only the calls logged while opening; the colour stays.
    script.calls.clear();
}
