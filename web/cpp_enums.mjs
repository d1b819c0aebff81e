// The page's build reads the numbering the script shares with the module from the C++ headers
// themselves, so that no number is copied by hand: every `enum class Name { A, B = 4, C };` of
// the headers named becomes `export const Name = Object.freeze({ A: 0, B: 4, C: 5 })`.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

export const enumHeaders = [
  'model/control_state.h',
  'model/simulation.h',
  'model/motion_option.h',
  'present/enable_rule.h',
  'present/texts.h',
  'present/help_texts.h',
  'present/window_parts.h',
  'present/touch_layout.h',
  'present/help_parts.h',
  'web/page_numbering.h',
];

const withoutComments = (text) => text.replace(/\/\*[\s\S]*?\*\//g, '').replace(/\/\/.*$/gm, '');

// { Name: { Member: number } } of every enum class in the text.
export function enumsOf(text) {
  const enums = {};
  for (const [, name, body] of withoutComments(text).matchAll(/enum\s+class\s+(\w+)\s*(?::\s*[\w:]+\s*)?\{([^}]*)\}/g)) {
    const members = {};
    let next = 0;
    for (const item of body.split(',').map((m) => m.trim()).filter(Boolean)) {
      const found = /^(\w+)(?:\s*=\s*(-?\d+))?$/.exec(item);
      if (!found) throw new Error(`enum ${name}: cannot read '${item}'`);
      next = found[2] !== undefined ? Number(found[2]) : next;
      members[found[1]] = next++;
    }
    enums[name] = members;
  }
  return enums;
}

export function readEnums(sourceDir) {
  const enums = {};
  for (const header of enumHeaders) Object.assign(enums, enumsOf(readFileSync(join(sourceDir, header), 'utf8')));
  return enums;
}

// The enums as an ES module's text.
export const enumsModule = (enums) =>
  Object.entries(enums)
    .map(([name, members]) => `export const ${name} = Object.freeze(${JSON.stringify(members)});`)
    .join('\n');
