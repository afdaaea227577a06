#include "ofDevice.h"

#include "kitClip.h"
#include "kitDevices.h"
#include "kitState.h"

#include <algorithm>

// A device that does not clip draws everything.
void ofBaseDevice::clipRect(const float*, float, float, float, float) {}
void ofBaseDevice::beginClip(bool) {}
void ofBaseDevice::endClip() {}
void ofBaseDevice::noClip() {}
void ofBaseDevice::pushClip() {}
void ofBaseDevice::popClip() {}

void ofAttachDevice(ofBaseDevice* device) {
    std::vector<ofBaseDevice*>& attached = kit::state().devices.attached;
    if (device == nullptr || std::find(attached.begin(), attached.end(), device) != attached.end())
        return;
    attached.push_back(device);
    kit::tellPens(*device);
}

void ofDetachDevice(ofBaseDevice* device) {
    kit::DeviceState& devices = kit::state().devices;
    const auto at = std::find(devices.attached.begin(), devices.attached.end(), device);
    if (device == nullptr || at == devices.attached.end())
        return;
    // Erasing would move the devices after it under the loop handing out
    // the call; a null is passed over.
    if (devices.dispatching > 0) {
        *at = nullptr;
        devices.bDetachedWhileDispatching = true;
    } else {
        devices.attached.erase(at);
    }
}

// A device that knows no images leaves them out.
void ofBaseDevice::image(const ofDeviceStyle&, const float*, const ofDeviceImage&, float, float,
                         float, float, float, float, float, float) {}

namespace kit {

void removeDetachedDevices() {
    DeviceState& devices = state().devices;
    std::vector<ofBaseDevice*>& attached = devices.attached;
    attached.erase(std::remove(attached.begin(), attached.end(), nullptr), attached.end());
    devices.bDetachedWhileDispatching = false;
}

void frameStarted(const float* background, bool cleared) {
    clipFrameStarted();
    dispatch([&](auto& device, const float*) { device.frameStarted(background, cleared); });
}

void frameEnded() {
    dispatchToAttached([](ofBaseDevice& device, const float*) { device.frameEnded(); });
}

} // namespace kit
