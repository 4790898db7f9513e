#pragma once
// What the mouse's and the pad's device objects share: their picture's key and light buttons,
// the still preview of the chosen lighting on it, the lighting control with its colour palette,
// the family's effect list, the profile the profile list names and the profile control.

#include <memory>
#include <string>
#include <vector>

#include "protocol/COstrevanUSBDevice.h"

class CBasicProfiledata;
class CDeviceKeyButtonUI;
class CLightControlUI;
class DeviceProfilePanel;
struct ProfilePanelServices;

class COstrevanPeripheralDevice : public COstrevanUSBDevice {
public:
    ~COstrevanPeripheralDevice() override;

    // The picture's lights show the chosen lighting while the picture can be seen.
    void PresentFrame() override;
    bool WantsLiveFrames() const override;
    // A lighting choice of the user: kept in the profile, saved and written to the product.
    virtual void ChangeLighting(const LightingState& state) = 0;
    // The colour palette from the lighting's colour swatch; a second open while it is up does
    // nothing.
    void OpenLightingPalette();
    CLightControlUI& LightingPanel() { return *lightingPanel; }
    DeviceProfilePanel& ProfilePanel() { return *profilePanel; }
    // The profile control's confirmations, messages and file dialogs.
    void SetProfileServices(ProfilePanelServices services);

protected:
    // `lightKind`: the lighting control's device kind; `family`: the device option table row
    // whose effect list the product has.
    COstrevanPeripheralDevice(int lightKind, int family);

    bool OwnsControl(const dui::CControlUI* control) const;
    // The profile list's current profile becomes the one this object loads.
    void TakeCurrentListProfile();
    void SetPathsOf(CBasicProfiledata& profile) const;
    // The "key_" and "light_" buttons of `panel` (light by name or user data) into the key and
    // light lists, lights white; the button whose tooltip is "logo", or null.
    CDeviceKeyButtonUI* BindPicture(dui::CControlUI& panel);
    // Option groups are the window's: the page's own get its name in front, so that choosing
    // here never clears an option of another device's page.
    void ScopeOptionGroups();
    // The profile control, when the page has one: the family's profile list, its current profile
    // the one this object loads.
    void BindProfilePanel();
    // The profile named by `profileName` is loaded, shown and written to the product.
    virtual void ApplyCurrentProfile() = 0;
    // The lighting control's palette swatch and changes; false for other notifications.
    bool OnLightingNotify(const dui::TNotifyUI& msg);

    std::unique_ptr<CLightControlUI> lightingPanel;
    std::unique_ptr<DeviceProfilePanel> profilePanel;
    std::vector<uint8_t> effectCodes;
    std::vector<std::string> effectNames;
    std::vector<bool> effectVisible;
    bool showing = false;  // the page is being filled: no change to act on
    bool paletteOpen = false;
};
