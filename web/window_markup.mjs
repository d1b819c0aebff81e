// The main window's elements, written at build time from the module's table of the window's
// parts (present/window_parts.cpp): the menu bar with its drop-downs, and the client area's
// parts at their places. Each kind of part has its element here; the places, names, texts and
// access letters are the table's.

const escaped = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

// A text whose '&' marks its access letter: the letter underlined, and the letter itself.
function lettered(text) {
  const at = text.indexOf('&');
  if (at < 0) return { html: escaped(text), letter: '', plain: text };
  const letter = text[at + 1];
  return {
    html: `${escaped(text.slice(0, at))}<u>${escaped(letter)}</u>${escaped(text.slice(at + 2))}`,
    letter: letter.toLowerCase(),
    plain: text.slice(0, at) + text.slice(at + 1),
  };
}

export function menuMarkup(menu, { MenuKind }) {
  const inside = (name) => menu.filter((part) => part.menu === name);
  const item = (part, role, extra = '') => {
    const { html, letter } = lettered(part.text);
    const keys = part.shortcut ? ` aria-keyshortcuts="${part.shortcut}"` : '';
    const shortcut = part.shortcut ? `<span class="shortcut">${part.shortcut}</span>` : '';
    return `<button id="${part.name}" role="${role}"${extra} data-key="${letter}"${keys}>${html}${shortcut}</button>`;
  };
  const dropDown = (part, wrapper, onBar) => {
    const { html, letter, plain } = lettered(part.text);
    const keys = onBar ? ` aria-keyshortcuts="Alt+${letter.toUpperCase()}"` : '';
    const arrow = onBar ? '' : '<span class="arrow">▸</span>';
    return (
      `<div class="${wrapper}"><button id="${part.name}" role="menuitem" aria-haspopup="menu" aria-expanded="false" data-key="${letter}"${keys}>${html}${arrow}</button>` +
      `<div class="menu" role="menu" aria-label="${escaped(plain)}" hidden>${inside(part.name).map(entry).join('')}</div></div>`
    );
  };
  function entry(part) {
    switch (part.kind) {
      case MenuKind.Command: {
        const { html, letter } = lettered(part.text);
        return `<button id="${part.name}" role="menuitem" data-key="${letter}" aria-keyshortcuts="Alt+${letter.toUpperCase()}">${html}</button>`;
      }
      case MenuKind.Menu:
        return dropDown(part, 'dropdown', true);
      case MenuKind.Submenu:
        return dropDown(part, 'submenu', false);
      case MenuKind.Item:
        return item(part, 'menuitem');
      case MenuKind.CheckItem:
        return item(part, 'menuitemcheckbox', ` aria-checked="${part.checked ? 'true' : 'false'}"`);
      case MenuKind.RadioItem:
        return item(part, 'menuitemradio', ` aria-checked="${part.checked ? 'true' : 'false'}" data-divisor="${part.value}"`);
      case MenuKind.Section:
        return `<div class="section" role="presentation">${escaped(part.text)}</div>`;
      case MenuKind.Separator:
        return '<hr role="separator">';
      default:
        throw new Error(`menu part ${part.name}: unknown kind ${part.kind}`);
    }
  }
  return inside('').map(entry).join('\n');
}

export function clientMarkup(controls, { PartKind }) {
  const at = (part, more = '') => `style="left:${part.x}px;top:${part.y}px${more}"`;
  const out = [];
  let group = null;
  const flushGroup = () => {
    if (group) out.push(`${group.join('\n')}\n</fieldset>`);
    group = null;
  };
  for (const part of controls) {
    if (part.kind !== PartKind.OptionItem) flushGroup();
    switch (part.kind) {
      case PartKind.Caption:
        out.push(`<span id="${part.name}" class="text" ${at(part)}>${escaped(part.text)}</span>`);
        break;
      case PartKind.ChartKey:
        out.push(`<span id="${part.name}" class="text key" ${at(part, `;color:${part.colour}`)}>${escaped(part.text)}</span>`);
        break;
      case PartKind.Readout:
        out.push(`<span id="${part.name}" class="text readout" ${at(part, part.keepsBox ? `;width:${part.width}px` : '')} aria-live="off"></span>`);
        break;
      case PartKind.ColourKey: {
        // A circle as large as the box's shorter side, in the box's middle.
        const d = Math.min(part.width, part.height);
        const left = part.x + Math.floor((part.width - d) / 2);
        const top = part.y + Math.floor((part.height - d) / 2);
        out.push(`<span id="${part.name}" class="colour-key" role="img" style="left:${left}px;top:${top}px;background:${part.colour}"></span>`);
        break;
      }
      case PartKind.Scene:
      case PartKind.PulseChart:
        out.push(`<canvas id="${part.name}" class="picture" width="${part.width}" height="${part.height}" ${at(part)}></canvas>`);
        break;
      case PartKind.OptionGroup:
        group = [`<fieldset id="${part.name}" class="options" ${at(part)}>`, `<legend>${escaped(part.text)}</legend>`];
        group.selected = part.value;
        break;
      case PartKind.OptionItem: {
        const checked = part.value === group.selected ? ' checked' : '';
        group.push(`<label style="top:${part.y}px"><input type="radio" name="option" id="${part.name}" value="${part.value}"${checked}>${escaped(part.text)}</label>`);
        break;
      }
      case PartKind.Slider:
        out.push(`<input type="range" id="${part.name}" class="slider" min="${part.minimum}" max="${part.maximum}" step="1" value="${part.value}" ${at(part)}>`);
        break;
      default:
        throw new Error(`part ${part.name}: unknown kind ${part.kind}`);
    }
  }
  flushGroup();
  return out.join('\n');
}

// The placing of the client area's parts in the layout for narrow and touch screens
// (present/touch_layout.cpp), as style rules for the window's class "flow": the scene's rows, the
// charts' and the controls' one below the other over the grid's columns. With the class "wide"
// too, the charts stand in a column of their own beside the scene and the controls, from the
// grid's top to its end, each of their rows a line lower than the one before; the grid's last
// row takes what the charts need beyond the others.
export function flowStyle(controls, { FlowArea, FlowAlign }) {
  const placed = controls.filter((part) => part.flow);
  const rows = (area) => Math.max(0, ...placed.filter((p) => p.flow.area === area).map((p) => p.flow.row));
  const [scene, charts, settings] = [rows(FlowArea.Scene), rows(FlowArea.Charts), rows(FlowArea.Controls)];
  const alignment = ({ align, shift }) => {
    if (align === FlowAlign.Stretch) return 'justify-self:stretch';
    if (align === FlowAlign.Start) return 'justify-self:start';
    return `justify-self:center${shift ? `;translate:${shift}px 0` : ''}`;
  };
  const kChartLine = 24; // CSS pixels from one of the charts' rows to the next, beside the scene
  const rules = [];
  for (const { name, flow } of placed) {
    const upright = { [FlowArea.Scene]: 0, [FlowArea.Charts]: scene, [FlowArea.Controls]: scene + charts }[flow.area];
    const columns = `${flow.column} / span ${flow.span}`;
    rules.push(`.flow #${name}{grid-row:${upright + flow.row};grid-column:${columns};${alignment(flow)}}`);
    if (flow.area === FlowArea.Charts)
      rules.push(`.flow.wide #${name}{grid-row:1 / -1;grid-column:4;align-self:start;margin-top:${(flow.row - 1) * kChartLine}px}`);
    else if (flow.area === FlowArea.Controls) rules.push(`.flow.wide #${name}{grid-row:${scene + flow.row}}`);
  }
  rules.push(`.flow.wide .client{grid-template-rows:repeat(${scene + settings},auto) 1fr}`);
  return rules.join('\n');
}
