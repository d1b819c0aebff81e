// The menu bar's drop-downs, as a desktop menu behaves: a click (or Alt with the item's letter)
// opens one; the arrow keys move within it and into a submenu, Left and Right to the bar's
// neighbouring items; the underlined letter or Enter chooses; Escape or a click elsewhere closes
// it. Disabled items are passed over.

// The underlined letter a key press means, in lower case: the key's own character where it is a
// Latin letter or a digit, else the key's place on a US keyboard, so that the letters work with a
// Russian or an Arabic layout too. '' for any other key.
export function accessLetter(event) {
  const key = event.key.toLowerCase();
  if (/^[a-z0-9]$/.test(key)) return key;
  const place = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(event.code ?? '');
  return place ? (place[1] ?? place[2]).toLowerCase() : '';
}

const items = (menu) => [...menu.querySelectorAll(':scope > button, :scope > .submenu > button')];
const enabled = (menu) => items(menu).filter((item) => !item.disabled);

function focusItem(menu, index) {
  const list = enabled(menu);
  if (list.length === 0) return;
  list[(index + list.length) % list.length].focus();
}

function openMenu(button) {
  const menu = button.nextElementSibling;
  menu.hidden = false;
  button.setAttribute('aria-expanded', 'true');
  return menu;
}

function closeMenu(button) {
  const menu = button.nextElementSibling;
  for (const sub of menu.querySelectorAll('.submenu > button')) closeMenu(sub);
  menu.hidden = true;
  button.setAttribute('aria-expanded', 'false');
}

export function setUpMenus(bar) {
  const tops = [...bar.querySelectorAll(':scope > .dropdown > button')];
  const barItems = [...bar.querySelectorAll(':scope > button, :scope > .dropdown > button')];
  const closeAll = () => tops.forEach(closeMenu);
  const openTop = () => tops.find((b) => b.getAttribute('aria-expanded') === 'true');

  // From an open menu to the bar's next enabled item that way, round the ends: a menu opens at
  // its first item, an item of the bar itself takes the focus.
  const moveAlongBar = (way) => {
    const from = barItems.indexOf(openTop());
    for (let i = 1; i < barItems.length; i++) {
      const next = barItems[(from + way * i + barItems.length) % barItems.length];
      if (next.disabled) continue;
      closeAll();
      if (tops.includes(next)) focusItem(openMenu(next), 0);
      else next.focus();
      return;
    }
  };

  for (const button of tops) {
    button.addEventListener('click', (event) => {
      const wasOpen = button.getAttribute('aria-expanded') === 'true';
      closeAll();
      if (!wasOpen) {
        const menu = openMenu(button);
        // Opened from the keyboard (Alt and its letter, Enter): the first item takes the focus.
        if (event.detail === 0) focusItem(menu, 0);
      }
    });
    // Up and Down on the menu's name open it at its last or first item.
    button.addEventListener('keydown', (event) => {
      if (event.key !== 'ArrowDown' && event.key !== 'ArrowUp') return;
      event.preventDefault();
      closeAll();
      focusItem(openMenu(button), event.key === 'ArrowDown' ? 0 : -1);
    });
    button.addEventListener('mouseenter', () => {
      const open = openTop();
      if (open && open !== button) {
        closeAll();
        openMenu(button);
        button.focus();
      }
    });
  }

  for (const sub of bar.querySelectorAll('.submenu > button')) {
    sub.addEventListener('click', () => focusItem(openMenu(sub), 0));
    sub.parentElement.addEventListener('mouseenter', () => openMenu(sub));
    sub.parentElement.addEventListener('mouseleave', () => closeMenu(sub));
  }

  // A chosen item closes the menus; its own click handler does the rest.
  for (const menu of bar.querySelectorAll('.menu')) {
    menu.addEventListener('click', (event) => {
      const item = event.target.closest('button');
      if (item && !item.hasAttribute('aria-haspopup')) {
        // The focus goes back to the menu bar unless the item gave it elsewhere (a window).
        const top = openTop();
        const focusInMenu = bar.contains(document.activeElement);
        closeAll();
        if (focusInMenu) top?.focus();
      }
    });
    menu.addEventListener('keydown', (event) => {
      const list = enabled(menu);
      const at = list.indexOf(document.activeElement);
      const parentButton = menu.previousElementSibling;
      const isSub = parentButton.parentElement.classList.contains('submenu');
      if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
        focusItem(menu, at + (event.key === 'ArrowDown' ? 1 : -1));
      } else if (event.key === 'Home' || event.key === 'End') {
        focusItem(menu, event.key === 'Home' ? 0 : -1);
      } else if (event.key === 'Tab') {
        closeAll();
        return;
      } else if (event.key === 'ArrowRight' && document.activeElement?.hasAttribute('aria-haspopup')) {
        document.activeElement.click();
      } else if (event.key === 'ArrowLeft' && isSub) {
        closeMenu(parentButton);
        parentButton.focus();
      } else if (event.key === 'ArrowRight' || event.key === 'ArrowLeft') {
        moveAlongBar(event.key === 'ArrowRight' ? 1 : -1);
      } else if (event.key === 'Escape') {
        closeMenu(parentButton);
        parentButton.focus();
      } else if (accessLetter(event) && !event.altKey && !event.ctrlKey) {
        const chosen = list.find((item) => item.dataset.key === accessLetter(event));
        if (!chosen) return;
        chosen.click();
      } else {
        return;
      }
      event.preventDefault();
      event.stopPropagation();
    });
  }

  // Alt with an item's underlined letter chooses it, from anywhere in the window while it is shown.
  document.addEventListener('keydown', (event) => {
    if (!event.altKey || event.ctrlKey || event.metaKey) return;
    const letter = accessLetter(event);
    const chosen = letter && barItems.find((item) => item.dataset.key === letter);
    if (!chosen || document.querySelector('dialog[open]') || !bar.checkVisibility()) return;
    event.preventDefault();
    closeAll();
    if (!chosen.disabled) chosen.click();
  });

  document.addEventListener('pointerdown', (event) => {
    if (!bar.contains(event.target)) closeAll();
  });
  return { closeAll };
}
