#pragma once

#include "kitBatch.h"
#include "kitGlDevice.h"
#include "kitState.h"

// Handing the kit's drawing calls to the devices (ofDevice.h). Not part of
// the public interface.
namespace kit {

// Drops the devices detached while calls were being handed out.
void removeDetachedDevices();

// Counts a handing out of calls while it lasts, so a device detached in
// the middle of one is only marked until the outermost one ends.
struct DispatchGuard {
    DeviceState& devices;
    explicit DispatchGuard(DeviceState& d) : devices(d) { ++devices.dispatching; }
    ~DispatchGuard() {
        if (--devices.dispatching == 0 && devices.bDetachedWhileDispatching)
            removeDetachedDevices();
    }
    DispatchGuard(const DispatchGuard&) = delete;
    DispatchGuard& operator=(const DispatchGuard&) = delete;
};

// Hands one drawing call to the window's GL device, when there is a
// screen, then to each attached device in the order they were attached:
// call(device, m) makes the call on the device it is given, with m the
// modelview. The GL device is given as its own class, so its call is a
// direct one, and is handed the modelview as the batch holds it (see
// GlDevice); the attached ones are given the matrix read, if need be,
// once the GL device is done. Devices attached during the call get the
// next one; with none attached the cost is a test of an empty list.
// dispatchToAttached hands it to the attached ones alone.
template <typename Call> void dispatchToAttached(const Call& call) {
    DeviceState& devices = state().devices;
    const size_t count = devices.attached.size();
    if (count == 0)
        return;
    const float* m = currentModelview();
    DispatchGuard guard(devices);
    for (size_t i = 0; i < count; ++i)
        if (ofBaseDevice* device = devices.attached[i])
            call(*device, m);
}

template <typename Call> void dispatch(const Call& call) {
    if (hasScreen())
        call(glDevice(), static_cast<const float*>(state().transform.modelview));
    dispatchToAttached(call);
}

// The loop's new frame, after the window's setup and clear and before
// draw().
void frameStarted(const float* background, bool cleared);
// The app's draw() has returned and the kit's drawing reached GL, before
// the window shows the frame.
void frameEnded();
// Tells device every pen ofSetPen has named so far (ofPen.cpp).
void tellPens(ofBaseDevice& device);

} // namespace kit
