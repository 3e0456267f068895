#pragma once
// A test double of a kit device: a 900 x 720 device (or the prefsize given) that records every call
// in device coordinates, with scripted results for the key check and the locator.
#include <deque>
#include <string>
#include <vector>

#include "vogl/Vogl.h"
#include "vogl/VoglDevice.h"

struct DeviceCall {
    std::string op;              // "draw", "fill", "string", "clear", "color", "mapcolor", "font" ...
    std::vector<double> xs, ys;  // draw: from, to; fill: the vertices; string: the position
    int value = 0;               // colour index of the call (the current one for drawing calls)
    std::string text;
};

struct RecordingScript {
    std::vector<DeviceCall> calls;
    int colour = 0;
    int initResult = 1;
    int backBufferResult = 1;
    int swapResult = 0;
    std::deque<int> keys;  // results of the next key checks; 0 when empty
    int buttons = 0;       // locator bits
    int pointerX = 0, pointerY = 0;
    int exits = 0;

    int Count(const std::string& op) const {
        int n = 0;
        for (const DeviceCall& c : calls) {
            n += c.op == op;
        }
        return n;
    }
};

// The one script of the recording device; reset by OpenRecordingDevice.
RecordingScript& Recorder();
// Registers the device "recorder", resets the kit and the script, and opens the device as the
// screen (vinit, prefsize, winopen). The error hook records into errors and lets calls go on.
void OpenRecordingDevice(std::vector<std::string>* errors, int width = 900, int height = 720);
