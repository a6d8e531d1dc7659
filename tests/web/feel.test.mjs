// What the finger touches stays put on the page: the menu's buttons are where they were on the
// first frame when the banner arrives, on a small and a tall phone; and the settings popup, opened
// by a real touch, closes with its cross.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { T, buttonCentre, canvasBox, keepPicture, launch, openGame, tap, waitForState } from './lib.mjs';

const BANNER = /^TestAds\/Canvas\/Banner$/;
const MENU_BUTTONS = [/ButtonStart$/, /ButtonSettings$/, /ButtonStore$/];

describe('the banner and the settings popup on a phone', () => {
  let env;
  before(async () => { env = await launch(); });
  after(async () => { await env?.close(); });

  for (const size of [{ width: 390, height: 844 }, { width: 360, height: 640 }]) {
    test(`nothing on the menu moves when the banner arrives (${size.width}x${size.height})`, async () => {
      const page = await env.context.newPage();
      await page.setViewportSize(size);
      await openGame(env, { page });
      const first = await waitForState(page, (s) => s.scene === 'Game' && buttonCentre(s, MENU_BUTTONS[0]) !== null,
        'the menu');
      assert.equal(buttonCentre(first, BANNER), null, 'the banner comes a while after the menu');
      const later = await waitForState(page, (s) => buttonCentre(s, BANNER) !== null, 'the banner', T(60000));
      for (const pattern of MENU_BUTTONS) {
        const a = buttonCentre(first, pattern);
        const b = buttonCentre(later, pattern);
        assert.ok(a && b, `${pattern} on the menu both times`);
        assert.ok(Math.abs(a.x - b.x) < 0.5 && Math.abs(a.y - b.y) < 0.5,
          `${a.path} moved from (${a.x}, ${a.y}) to (${b.x}, ${b.y}) when the banner came`);
      }
      await page.close();
    });
  }

  test('the settings popup opens with a touch and closes with its cross', async () => {
    const page = await openGame(env);
    const menu = await waitForState(page, (s) => s.scene === 'Game' && buttonCentre(s, /ButtonSettings$/) !== null,
      'the menu');
    const box = await canvasBox(page);
    const settings = buttonCentre(menu, /ButtonSettings$/, box);
    await tap(page, settings.x, settings.y);
    const open = await waitForState(page, (s) => buttonCentre(s, /SettingsOpen\/Close$/) !== null, 'the popup');
    await keepPicture('settings-open.png', await page.screenshot());
    const cross = buttonCentre(open, /SettingsOpen\/Close$/, box);
    await tap(page, cross.x, cross.y);
    await waitForState(page, (s) => buttonCentre(s, /SettingsOpen\/Music$/) === null, 'the popup to close');
    await page.close();
  });
});
