#!/usr/bin/env python3
"""Writes the keyboard page layout (XML/DeviceXml/keyboarddevice.xml) of the skin.

The picture's buttons are placed from the table below: each key position of the keyboard's key
position table that sits on a full-size keyboard, with its column and row in key units and its
size. Positions that a full-size ANSI keyboard does not have (the ISO and JIS extra keys, the
five D0 keys and the right Windows key, which this board's Fn key replaces) get no button.

Every key is one button, "key_N" with user data "light_N": it carries the label and its cap
glows in the light's colour. The panel paints its keys itself; its background is the frame's
own colour, so that it is opaque and nothing under it is painted again on every frame.

Run from the repository root: python3 tools/skingen/keyboard_page.py
With --check it writes nothing and fails when the committed layout differs from what it would write.
"""
import os
import sys
from xml.sax.saxutils import quoteattr

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "skin",
                   "XML", "DeviceXml", "keyboarddevice.xml")

UNIT = 32        # pixels per key unit
ROW_Y = {0: 0.0, 1: 1.5, 2: 2.5, 3: 3.5, 4: 4.5, 5: 5.5}


def run(row, x, keys, width=1.0):
    """Keys side by side from column x: (position, label) pairs of the same width."""
    return [(pos, label, row, x + i * width, width, 1.0) for i, (pos, label) in enumerate(keys)]


# (position, label, row, column, width, height) in key units.
KEYS = (
    [(0, "Esc", 0, 0, 1, 1)]
    + run(0, 2, [(1 + i, "F%d" % (1 + i)) for i in range(4)])
    + run(0, 6.5, [(5 + i, "F%d" % (5 + i)) for i in range(4)])
    + run(0, 11, [(9 + i, "F%d" % (9 + i)) for i in range(4)])
    + run(0, 15.25, [(13, "Prt"), (14, "Scr"), (15, "Pau")])
    + run(0, 18.5, [(16, "\u263C"), (17, "\u25D0")])
    # Number row.
    + run(1, 0, [(21, "`")] + [(22 + i, str((i + 1) % 10)) for i in range(10)]
          + [(32, "-"), (33, "=")])
    + [(34, "Backspace", 1, 13, 2, 1)]
    + run(1, 15.25, [(35, "Ins"), (36, "Home"), (37, "PgUp")])
    + run(1, 18.5, [(38, "Num"), (39, "/"), (40, "*"), (41, "-")])
    # Top letter row.
    + [(42, "Tab", 2, 0, 1.5, 1)]
    + run(2, 1.5, list(zip(range(43, 53), "QWERTYUIOP")) + [(53, "["), (54, "]")])
    + [(55, "\\", 2, 13.5, 1.5, 1)]
    + run(2, 15.25, [(56, "Del"), (57, "End"), (58, "PgDn")])
    + run(2, 18.5, [(59, "7"), (60, "8"), (61, "9")])
    + [(119, "+", 2, 21.5, 1, 2)]
    # Home row.
    + [(63, "Caps", 3, 0, 1.75, 1)]
    + run(3, 1.75, list(zip(range(64, 73), "ASDFGHJKL")) + [(73, ";"), (74, "'")])
    + [(75, "Enter", 3, 12.75, 2.25, 1)]
    + run(3, 18.5, [(76, "4"), (77, "5"), (78, "6")])
    # Bottom letter row.
    + [(84, "Shift", 4, 0, 2.25, 1)]
    + run(4, 2.25, list(zip(range(85, 92), "ZXCVBNM")) + [(92, ","), (93, "."), (94, "/")])
    + [(95, "Shift", 4, 12.25, 2.75, 1)]
    + [(96, "\u2191", 4, 16.25, 1, 1)]
    + run(4, 18.5, [(97, "1"), (98, "2"), (99, "3")])
    + [(118, "Ent", 4, 21.5, 1, 2)]
    # Space row.
    + run(5, 0, [(105, "Ctrl"), (106, "Win"), (107, "Alt")], 1.25)
    + [(108, "", 5, 3.75, 6.25, 1)]
    + run(5, 10, [(109, "Alt"), (110, "Fn"), (111, "Menu"), (112, "Ctrl")], 1.25)
    + run(5, 15.25, [(113, "\u2190"), (114, "\u2193"), (115, "\u2192")])
    + [(116, "0", 5, 18.5, 2, 1), (117, ".", 5, 20.5, 1, 1)]
)

# Labels drawn with the symbol font (font 10) rather than the text font.
SYMBOLS = {"\u263C", "\u25D0", "\u2191", "\u2190", "\u2193", "\u2192"}

PICTURE_WIDTH = int(22.5 * UNIT)
PICTURE_HEIGHT = int(6.5 * UNIT)


def buttons():
    lines = []
    for pos, label, row, column, width, height in sorted(KEYS):
        x0 = round(column * UNIT)
        y0 = round(ROW_Y[row] * UNIT)
        x1 = round((column + width) * UNIT) - 2
        y1 = round((ROW_Y[row] + height) * UNIT) - 2
        # One button per key: the key of its position and, through its user data, the light of
        # the same position, so the cap itself glows in the light's colour under its label.
        font = "10" if label in SYMBOLS else "9" if len(label) > 3 else "7"
        lines.append('            <DeviceKeyButton name="key_%d" userdata="light_%d" float="true" '
                     'pos="%d,%d,%d,%d" text=%s font="%s" textcolor="#FFC9CED6" '
                     'hottextcolor="#FFFFFFFF"/>'
                     % (pos, pos, x0, y0, x1, y1, quoteattr(label), font))
    return "\n".join(lines)


def section(name, title, body=""):
    return ('<VerticalLayout name="%s" style="card" childpadding="8">\n'
            '                        <Label text="%s" resourcetext="true" style="section"/>\n'
            '%s'
            '                    </VerticalLayout>' % (name, title, body))


POLLING_RATES = ["125 Hz", "250 Hz", "500 Hz", "1000 Hz"]
INDENT = " " * 24


def light_body():
    """The lighting tab: the lighting control's own layout, shared by every device page."""
    return INDENT + '<Include source="XML/LightControl.xml"/>\n'


def system_body():
    """The keyboard's own settings: polling rate, the three flags and the key repeat."""
    lines = [
        '<HorizontalLayout height="32" childpadding="6">',
        '    <Label text="system_label_polling_rate" resourcetext="true" style="field_label" width="110"/>',
    ]
    for index, rate in enumerate(POLLING_RATES):
        lines.append('    <Option name="polling_rate_option_%d" style="seg_option" text="%s" '
                     'width="80" group="kb_polling_rate"/>' % (index, rate))
    lines += [
        '</HorizontalLayout>',
        '<HorizontalLayout height="24" childpadding="12">',
        '    <CheckBox name="winlockflag_option" style="check" text="system_winlock" resourcetext="true" width="220"/>',
        '    <CheckBox name="wflag_option" style="check" text="system_wflag" resourcetext="true" width="160"/>',
        '    <CheckBox name="6flag_option" style="check" text="system_6key" resourcetext="true" width="160"/>',
        '</HorizontalLayout>',
        '<HorizontalLayout height="24" childpadding="12">',
        '    <Label text="system_label_repeat_rate" resourcetext="true" style="field_label" width="110"/>',
        '    <Slider name="repeat_rate_slider" style="slider" min="0" max="31" width="260"/>',
        '</HorizontalLayout>',
        '<HorizontalLayout height="32" childpadding="6">',
        '    <Label text="system_label_repeat_delay" resourcetext="true" style="field_label" width="110"/>',
    ]
    for index in range(4):
        lines.append('    <Option name="repeat_delay_check_%d" style="seg_option" text="%d ms" '
                     'width="80" group="kb_repeat_delay"/>' % (index, index * 250 + 250))
    lines += [
        '    <Label name="repeat_delay_time_label1" style="value_label" width="160"/>',
        '</HorizontalLayout>',
        '<HorizontalLayout height="34" childpadding="12">',
        '    <Edit name="repeat_input_richedit" style="edit" width="370"/>',
        '    <Button name="reset_repeat_btn" style="btn_secondary" text="system_repeat_reset" resourcetext="true" width="110"/>',
        '</HorizontalLayout>',
    ]
    return "".join(INDENT + line + "\n" for line in lines)


def field(label, control, width=110):
    return ('<HorizontalLayout height="34" childpadding="12">'
            '<Label text="%s" resourcetext="true" style="field_label" width="%d"/>%s'
            '</HorizontalLayout>' % (label, width, control))


def number_edit(name, maxchar):
    return ('<Edit name="%s" style="edit" numberonly="true" maxchar="%d" width="80" '
            'align="center"/>' % (name, maxchar))


def repeat_page(kind, directions):
    """The swing or wheel page: direction, count, delay and speed."""
    items = "".join('<ListLabelElement text="%s" resourcetext="true" height="30"/>' % d
                    for d in directions)
    return ('<VerticalLayout childpadding="6">'
            + field("keyset_label_direction",
                    '<Combo name="keyset_mouse%s_combo" style="combo" width="160">%s</Combo>'
                    % (kind, items))
            + '<HorizontalLayout height="34" childpadding="8">'
            + ''.join('<Label text="%s" resourcetext="true" style="field_label" width="96"/>%s'
                      % (label, number_edit("keyset_mouse%s_%s_edit" % (kind, part), 3))
                      for label, part in (("keyset_label_count", "num"),
                                          ("keyset_label_delay", "delay"),
                                          ("keyset_label_speed", "speed")))
            + '</HorizontalLayout></VerticalLayout>')


def profile_menu():
    """The fold-out profile menu: the name edit and the profile buttons."""
    buttons = "".join(
        '<Button name="%s" style="%s" text="%s" resourcetext="true" width="%d"/>' % b
        for b in (("device_profile_edit_save_btn", "btn_secondary", "profile_btn_rename", 76),
                  ("device_add_btn", "btn_secondary", "profile_btn_add", 56),
                  ("device_copy_btn", "btn_secondary", "profile_btn_copy", 56),
                  ("device_sub_btn", "btn_secondary", "profile_btn_delete", 64),
                  ("device_import_btn", "btn_secondary", "profile_btn_import", 64),
                  ("device_export_btn", "btn_secondary", "profile_btn_export", 64),
                  ("device_reset_btn", "btn_secondary", "profile_btn_reset", 56),
                  ("default_btn", "btn_secondary", "profile_btn_factory", 124)))
    return ('<HorizontalLayout name="profile_menu_layout" visible="false" height="34" '
            'childpadding="6"><Edit name="device_profile_name_edit" style="edit" width="140" '
            'maxchar="64"/>%s<Control/></HorizontalLayout>' % buttons)


def macro_page():
    """The macro category: which macro, how it plays, and the count for "a number of times"."""
    modes = "".join('<ListLabelElement text="keyset_macro_mode_%d" resourcetext="true" height="30"/>'
                    % n for n in range(5))
    return ('<VerticalLayout childpadding="6">'
            + field("keyset_category_9",
                    '<Combo name="keyset_macro_combo" style="combo" width="260"/>')
            + '<HorizontalLayout height="34" childpadding="12">'
            '<Label text="keyset_label_play" resourcetext="true" style="field_label" width="110"/>'
            '<Combo name="keyset_macro_over_combo" style="combo" width="260">%s</Combo>'
            '<HorizontalLayout name="keyset_macro_cycle_layout" visible="false" width="200" '
            'childpadding="8"><Label text="keyset_label_times" resourcetext="true" '
            'style="field_label" width="96"/>%s</HorizontalLayout>'
            '</HorizontalLayout></VerticalLayout>' % (modes, number_edit("keyset_macro_cycle_edit", 3)))


def keys_body():
    """The key assignment panel: hidden until a key of the picture is chosen. One page of
    fields per function category, in the order the panel's category table gives."""
    modifiers = "".join(
        '<Option name="key_ComBox_check_%d" style="seg_option" text="keyset_mod_%d" '
        'resourcetext="true" width="64" group="keyset_modifiers"/>' % (n, n) for n in range(5))
    pages = [
        '<Control/>',
        field("keyset_category_1", '<Combo name="keyset_mousekey_combo" style="combo" width="260"/>'),
        repeat_page("swing", ("keyset_dir_left", "keyset_dir_right")),
        repeat_page("wheel", ("keyset_dir_up", "keyset_dir_down")),
        '<HorizontalLayout height="34" childpadding="8">'
        '<Label text="keyset_label_interval" resourcetext="true" style="field_label" width="110"/>'
        + number_edit("keyset_mousefire_interval_edit", 3)
        + '<Label text="keyset_label_count" resourcetext="true" style="field_label" width="96"/>'
        + number_edit("keyset_mousefire_num_edit", 3) + '</HorizontalLayout>',
        '<VerticalLayout childpadding="6"><HorizontalLayout height="32" childpadding="4">'
        + modifiers + '</HorizontalLayout>'
        + field("keyset_label_key", '<Edit name="keyset_keyboard_text_edit" style="edit" '
                'width="200" tipvalue="keyset_capture_hint" resourcetext="true"/>')
        + '</VerticalLayout>',
        field("keyset_category_7", '<Combo name="keyset_media_combo" style="combo" width="260"/>'),
        field("keyset_category_8", '<Combo name="keyset_system_combo" style="combo" width="260"/>'),
        field("keyset_category_11",
              '<Combo name="keyset_combokey_combo" style="combo" width="260"/>'),
        macro_page(),
    ]
    buttons = "".join(
        '<Button name="%s" style="%s" text="%s" resourcetext="true" width="150"/>' % b
        for b in (("key_butt_keydefalut", "btn_secondary", "keyset_btn_default"),
                  ("key_butt_keysave", "btn_secondary", "keyset_btn_apply"),
                  ("key_butt_keycancel", "btn_secondary", "keyset_btn_cancel"),
                  ("key_butt_prosave", "btn_primary", "keyset_btn_save")))
    lines = [
        '<Label name="keyset_hint" text="keyset_pick_key" resourcetext="true" style="muted" height="24"/>',
        '<Label name="text_test" visible="false"/>',
        '<VerticalLayout name="keyset_layout" visible="false" childpadding="8">',
        '    <HorizontalLayout height="34" childpadding="12">',
        '        <Label text="keyset_label_function" resourcetext="true" style="field_label" width="110"/>',
        '        <Combo name="keyset_function_combo" style="combo" width="260"/>',
        '        <Label name="keyset_key_label" style="value_label" width="260"/>',
        '    </HorizontalLayout>',
        '    <TabLayout name="function_switch_tablayout" height="76">',
    ] + ['        ' + page for page in pages] + [
        '    </TabLayout>',
        '    <HorizontalLayout height="34" childpadding="8">' + buttons + '</HorizontalLayout>',
        '</VerticalLayout>',
    ]
    return "".join(INDENT + line + "\n" for line in lines)


TEMPLATE = """<?xml version="1.0" encoding="UTF-8"?>
<!-- Generated by tools/skingen/keyboard_page.py: edit the script, not this file.
     The keyboard page: its root is the keyboard device object. -->
<OstrevanKeyboardDevice name="keyboard_device_page">
    <VerticalLayout inset="24,16,24,16" childpadding="12">
        <HorizontalLayout height="34" childpadding="6">
            <Label text="kb_page_title" resourcetext="true" font="2" width="110"/>
            <Combo name="device_profile_combo" style="combo" width="150"/>
            <Button name="profile_fun_spread_btn" style="btn_secondary" text="profile_btn_menu" resourcetext="true" width="84"/>
            <Control/>
            <Option name="deng_Op_tab" style="seg_option" text="page_tab_light" resourcetext="true" width="84" group="kb_page_tabs" selected="true"/>
            <Option name="key_Op_tab" style="seg_option" text="page_tab_keys" resourcetext="true" width="84" group="kb_page_tabs"/>
            <Option name="macro_Op_tab" style="seg_option" text="page_tab_macro" resourcetext="true" width="84" group="kb_page_tabs"/>
            <Option name="system_Op_tab" style="seg_option" text="page_tab_system" resourcetext="true" width="84" group="kb_page_tabs"/>
        </HorizontalLayout>
        %(profile_menu)s
        <HorizontalLayout name="keyboard_picture_layout" height="%(frame_height)d">
            <Control/>
            <VerticalLayout width="%(frame_width)d" bkcolor="#FF0B0C0F" bordercolor="#FF2A2F38" bordersize="1" borderround="14" inset="14,14,14,14">
        <SelectPanel name="keyboard_device_key_light" width="%(width)d" height="%(height)d" bkcolor="#FF0B0C0F">
%(buttons)s
        </SelectPanel>
            </VerticalLayout>
            <Control/>
        </HorizontalLayout>
        <TabLayout name="device_function_switch">
            <TabLayout name="device_key_function_switch">
                %(light)s
                %(keys)s
                %(other)s
            </TabLayout>
            %(macro)s
            %(cursor)s
            %(system)s
        </TabLayout>
    </VerticalLayout>
</OstrevanKeyboardDevice>
"""


def main():
    text = TEMPLATE % {
        "width": PICTURE_WIDTH,
        "height": PICTURE_HEIGHT,
        "frame_width": PICTURE_WIDTH + 28,
        "frame_height": PICTURE_HEIGHT + 28,
        "buttons": buttons(),
        "profile_menu": profile_menu(),
        "light": section("device_light_section", "section_light", light_body()),
        "keys": section("device_keyset_section", "section_keys", keys_body()),
        "other": section("device_other_section", "section_other"),
        "macro": section("device_macro_section", "section_macro",
                         INDENT + '<MacroControl name="macro_control"/>\n'),
        "cursor": section("device_cursor_section", "section_cursor"),
        "system": section("device_system_section", "section_system", system_body()),
    }
    if "--check" in sys.argv[1:]:
        with open(OUT, encoding="utf-8") as committed:
            if committed.read() != text:
                sys.exit("keyboarddevice.xml is not what tools/skingen/keyboard_page.py writes; "
                         "run it and commit the result")
        return
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8") as out:
        out.write(text)


if __name__ == "__main__":
    main()
