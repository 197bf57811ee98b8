// Plays the input lines of a vizura-batch script (mouse, key, wheel, pass)
// in the page, so that one list of steps reaches the same view in both.
//   const play = stepPlayer(page);
//   await play(['mouse 748 20', 'pass', 'key p', 'pass', 'wheel 1', 'pass']);
// A "pass" waits until the program has made a few passes and the last was
// idle (with a button held, only for the passes). Other lines (shot, print,
// time) are the caller's business.
'use strict';

// Waits until the program has made `count` more passes and the last was idle
// (unless `idle` is false: while a button is held the program may draw in
// every pass).
async function settle(page, count = 3, idle = true) {
  const from = await page.evaluate(() => (window.vizura ? window.vizura.passes : 0));
  await page.waitForFunction((n, idle) => window.vizura && window.vizura.passes >= n && (window.vizura.idle || !idle),
                             {timeout: 60000, polling: 'raf'}, from + count, idle);
}

// The batch runner's key names that the browser names otherwise.
const KEYS = {Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Esc: 'Escape'};
// The batch runner's button bits (left 1, right 2, middle 4) as puppeteer's names.
const BUTTONS = [[1, 'left'], [2, 'right'], [4, 'middle']];

// A player of steps for one page: it keeps the buttons held and the wheel's
// count (the batch runner's wheel is a running count of notches away from
// the user) from one list of steps to the next.
function stepPlayer(page) {
  let buttons = 0, wheel = 0;
  return async (steps) => {
    for (const line of steps) {
      const [name, ...args] = line.split(' ');
      if (name === 'pass') {
        await settle(page, 3, buttons === 0);
      } else if (name === 'key') {
        await page.keyboard.press(KEYS[args[0]] || args[0]);
      } else if (name === 'mouse') {
        const [x, y, b = 0] = args.map(Number);
        await page.mouse.move(x, y);
        for (const [bit, button] of BUTTONS) {
          if ((b & bit) && !(buttons & bit)) await page.mouse.down({button});
          if (!(b & bit) && (buttons & bit)) await page.mouse.up({button});
        }
        buttons = b;
      } else if (name === 'wheel') {
        for (const to = Number(args[0]); wheel !== to; wheel += Math.sign(to - wheel))
          await page.mouse.wheel({deltaY: to > wheel ? -100 : 100});
      } else {
        throw new Error(`page_steps: cannot play "${line}"`);
      }
    }
  };
}

// The wheel turned notch by notch from count `from` to `to`, a pass after
// each: the program takes one zoom step in a pass however far the wheel
// went.
function wheelSteps(from, to) {
  const steps = [];
  for (let k = from; k !== to;) {
    k += Math.sign(to - k);
    steps.push(`wheel ${k}`, 'pass');
  }
  return steps;
}

// The steps of tools/bench/sky_views.sh that reach the Moon's photograph
// locked on the Moon at 12:33 (from the start's 20:00), `notches` wheel
// notches in: the clock's hour and minute fields, the lock menu's Moon, P.
function moonCloseUp(notches) {
  const click = (x, y) => [`mouse ${x} ${y} 1`, 'pass', `mouse ${x} ${y}`, 'pass'];
  const steps = [...click(124, 20)];
  for (let k = 0; k < 20 - 12; ++k) steps.push('key Down', 'pass');
  steps.push(...click(148, 20));
  for (let k = 0; k < 33; ++k) steps.push('key Up', 'pass');
  steps.push('mouse 748 20', 'pass', ...click(748, 91), 'key p', 'pass');
  return [...steps, ...wheelSteps(0, notches)];
}

module.exports = {settle, stepPlayer, wheelSteps, moonCloseUp};
